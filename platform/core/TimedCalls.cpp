/*
 * Keeps a list of delayed and repeating method calls, and run() makes those that are due in time
 * order. Entries refer to their owner by id and look it up again just before the call, so an owner
 * that is gone ends its entries. Cancelling only marks an entry; run() erases marked ones at its
 * end, which keeps indexes steady while called methods schedule or cancel.
 */
#include "platform/core/TimedCalls.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GuardedCall.h"
#include "platform/io/Log.h"

namespace engine {

// The method is looked up here, so an unknown name or one that takes an argument throws at the
// call site, not later in run(). A negative delay counts as 0.
void TimedCalls::schedule(Component* owner, const std::string& method, float delay, float repeatRate) {
  const MethodDesc* desc = owner->type().findMethod(method);
  if (!desc)
    throw std::invalid_argument("Invoke: " + owner->type().name() + " has no method named '" + method + "'");
  if (desc->arg != CallArg::Kind::None)
    throw std::invalid_argument("Invoke: " + owner->type().name() + "." + method + " takes an argument");
  Entry e;
  e.owner = owner->id();
  e.method = method;
  e.desc = desc;
  e.due = Engine::current().time().time + std::max(0.0f, delay);
  e.repeat = repeatRate;
  e.order = nextOrder_++;
  entries_.push_back(std::move(e));
}

void TimedCalls::cancel(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner->id()) e.cancelled = true;
}

void TimedCalls::cancel(const Component* owner, const std::string& method) {
  for (auto& e : entries_)
    if (e.owner == owner->id() && e.method == method) e.cancelled = true;
}

bool TimedCalls::isScheduled(const Component* owner, const std::string& method) const {
  for (auto& e : entries_)
    if (!e.cancelled && e.owner == owner->id() && e.method == method) return true;
  return false;
}

void TimedCalls::run(double now) {
  now_ = now;
  // Only entries that exist now take part; calls scheduled meanwhile wait for the next frame.
  const size_t n = entries_.size();
  int calls = 0;
  // Searches afresh after each call, since a repeating entry may be due again. With now at 1.0, an
  // entry due at 0.5 and repeating every 0.25 runs for 0.5, 0.75 and 1.0, then waits at 1.25.
  while (true) {
    // The earliest due entry (ties: scheduling order).
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      const Entry& e = entries_[i];
      if (e.cancelled || e.due > now + 1e-9) continue;
      if (best == n || e.due < entries_[best].due || (e.due == entries_[best].due && e.order < entries_[best].order))
        best = i;
    }
    if (best == n) break;
    if (++calls > kMaxCallsPerFrame) {
      Log::error("timed calls: more than " + std::to_string(kMaxCallsPerFrame) + " in one frame; '" +
                 entries_[best].method + "' is looping. The rest of this frame's calls are dropped.");
      break;
    }
    Entry& e = entries_[best];
    auto* owner = static_cast<Component*>(ObjectTable::instance().resolve(e.owner));
    if (!owner || owner->isDestroying()) {
      e.cancelled = true;
      continue;
    }
    // desc and method are copied, and the entry is moved on, before the call: the method may
    // schedule more calls, which can reallocate entries_ and invalidate e. It can also cancel its
    // own repeat this way.
    const MethodDesc* desc = e.desc;
    std::string method = e.method;
    if (e.repeat > 0)
      e.due += e.repeat;
    else
      e.cancelled = true;
    callGuarded(owner, method, [&] { desc->call(owner, CallArg{}); });
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
}

}  // namespace engine

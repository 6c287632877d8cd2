/*
 * Groups repeating actions by delay: each map entry pairs one event with the routine that raises
 * it. The DoUpdate overloads wrap their way of attaching in a lambda for add, which joins an
 * existing group or starts one. RemoveUpdate works the same way through remove, which ends a group
 * left empty.
 */
#include "framework/KestrelUpdate.h"

#include "platform/core/Engine.h"
#include "platform/io/Log.h"

namespace Kestrum {

KestrelUpdate::KestrelUpdate(engine::Component* m) : mono(m) {}

void KestrelUpdate::DoUpdate(void (*fn)(), float delay) {
  add(delay, [&](engine::Event<>& e) { e.add(fn); });
}

void KestrelUpdate::DoUpdate(const void* key, std::function<void()> action, float delay) {
  add(delay, [&](engine::Event<>& e) { e.add(key, std::move(action)); });
}

void KestrelUpdate::RemoveUpdate(void (*fn)(), float delayRegistor) {
  remove(delayRegistor, [&](engine::Event<>& e) { e.remove(fn); });
}

void KestrelUpdate::RemoveUpdate(const void* key, float delayRegistor) {
  remove(delayRegistor, [&](engine::Event<>& e) { e.remove(key); });
}

void KestrelUpdate::add(float delay, const std::function<void(engine::Event<>&)>& attach) {
  if (auto it = updateCoroutines.find(delay); it != updateCoroutines.end()) {
    // The running routine picks the action up from its next tick on.
    attach(it->second->action);
    return;
  }
  engine::Component* host = mono.get();
  if (!host || host->isDestroying()) {
    engine::Log::warning("KestrelUpdate: the component that runs the updates is gone; update not started");
    return;
  }
  auto data = std::make_shared<UpdateData>();
  // Attached before the routine starts, so the new group already has its action when Tick begins.
  attach(data->action);
  data->coroutine = host->StartCoroutine(Tick(data, delay));
  // A routine that did not start leaves no entry, so the next DoUpdate with this delay tries again
  // instead of joining a group that never ticks.
  if (data->coroutine.valid()) updateCoroutines.emplace(delay, std::move(data));
}

void KestrelUpdate::remove(float delay, const std::function<void(engine::Event<>&)>& detach) {
  auto it = updateCoroutines.find(delay);
  if (it == updateCoroutines.end()) return;
  detach(it->second->action);
  if (it->second->action.count() == 0) StopUpdate(delay);
}

void KestrelUpdate::StopUpdate(float delayRegistor) {
  auto it = updateCoroutines.find(delayRegistor);
  if (it == updateCoroutines.end()) return;
  if (engine::Engine::exists()) engine::Engine::current().routines().stop(it->second->coroutine);
  updateCoroutines.erase(it);
}

// The routine shares ownership of `data`, so its event stays valid even after StopUpdate erases
// the map entry.
engine::Routine KestrelUpdate::Tick(std::shared_ptr<UpdateData> data, float delay) {
  for (;;) {
    co_await engine::waitFixedStep();
    co_await engine::waitSeconds(delay);
    data->action.raise();
  }
}

}  // namespace Kestrum

#include "platform/core/CallList.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

namespace engine {

void CallList::AddListener(std::function<void()> listener, const void* key) {
  runtime_.push_back({key, std::move(listener)});
}

void CallList::RemoveListener(const void* key) {
  runtime_.erase(std::remove_if(runtime_.begin(), runtime_.end(), [key](const Listener& l) { return l.key == key; }),
                 runtime_.end());
}

void CallList::RemoveAllListeners() { runtime_.clear(); }

namespace {
void runPersistent(const PersistentCall& call) {
  // A target queued for destruction still takes calls until it is freed: the closing calls a
  // scene's objects make to each other while the scene unloads (the disable relays reporting a
  // screen's closing to the analytics listener) must arrive.
  Object* target = ObjectTable::instance().resolve(call.target);
  if (!target) return;  // the target is gone: nothing to call
  if (call.componentType.empty()) {
    auto* go = dynamic_cast<GameObject*>(target);
    if (go && call.method == "SetActive") go->SetActive(call.arg.b);
    return;
  }
  auto* c = dynamic_cast<Component*>(target);
  if (!c) return;
  const MethodDesc* m = c->type().findMethod(call.method);
  if (!m) {
    Log::error("call list: " + c->type().name() + " on " + c->gameObject()->name() + " has no method " + call.method);
    return;
  }
  m->call(c, call.arg);
}
}  // namespace

void CallList::Invoke() const {
  // Copies: a call may change this list (a click handler removing listeners, say).
  std::vector<PersistentCall> persistent = persistent_;
  std::vector<Listener> runtime = runtime_;
  for (const auto& call : persistent) {
    try {
      runPersistent(call);
    } catch (const std::exception& e) {
      Log::error("call list: " + call.method + " failed: " + e.what());
    }
  }
  for (const auto& l : runtime) l.fn();
}

}  // namespace engine

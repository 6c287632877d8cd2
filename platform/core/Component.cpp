/*
 * Keeps a component's life-cycle hooks paired and in order, and hands its routines and timed calls
 * to the current engine with the component as their owner. Three flags carry the state: enabled_
 * is what was asked for, awoken_ lets Awake run once, and enableNotified_ records an OnEnable
 * still awaiting its OnDisable. Start is only queued here; the engine runs it later.
 */
#include "platform/core/Component.h"

#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

namespace engine {

std::string Component::fieldOf(const char* field) const {
  return type().name() + "." + field + " on object '" + name() + "'";
}

bool isOfType(const Component* c, const ComponentType& type) { return c && c->type().isA(type); }

const ComponentType& Component::staticType() {
  static const ComponentType& t = ComponentType::defineRoot("Component");
  return t;
}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::compareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::activate(Component* c) {
  if (c->isDestroying()) return;
  if (!c->awoken_) {
    // Set before the hook, so a nested activation cannot repeat Awake. If Awake enables its own
    // disabled component, setEnabled may run OnEnable right there; enableNotified_ then stops a
    // second one below.
    c->awoken_ = true;
    callGuarded(c, "Awake", [&] { c->Awake(); });
    // Awake may have deactivated the object or disabled or destroyed the component.
    if (c->isDestroying() || !c->gameObject_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableNotified_) {
    c->enableNotified_ = true;
    callGuarded(c, "OnEnable", [&] { c->OnEnable(); });
    // Queued at every enabling: the engine ignores components already started, and skips one that
    // OnEnable has just disabled.
    Engine::current().queueStart(c);
  }
}

void Component::deactivate(Component* c) {
  if (c->enableNotified_) {
    c->enableNotified_ = false;
    callGuarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
}

void Component::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Only the flag changes while a scene loads, the object is inactive or Awake has not run; a
  // later activate reads it.
  if (Engine::current().isLoadingScene() || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (value)
    activate(this);
  else
    deactivate(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || isDestroying()) {
    Log::warning("coroutine couldn't be started because the game object '" + gameObject_->name() + "' is inactive");
    return {};
  }
  return Engine::current().routines().start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::current().routines().stop(handle); }
void Component::StopAllCoroutines() { Engine::current().routines().stopAll(this); }

void Component::Invoke(const std::string& method, float delay) {
  // A rate of -1 means no repeat; InvokeRepeating rejects zero and below, so the two cannot be
  // confused.
  Engine::current().timedCalls().schedule(this, method, delay, -1.0f);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  if (rate <= 0) throw std::invalid_argument("InvokeRepeating of " + method + ": the repeat rate must be positive");
  Engine::current().timedCalls().schedule(this, method, delay, rate);
}
void Component::CancelInvoke() { Engine::current().timedCalls().cancel(this); }
void Component::CancelInvoke(const std::string& method) { Engine::current().timedCalls().cancel(this, method); }
bool Component::IsInvoking(const std::string& method) const {
  return Engine::current().timedCalls().isScheduled(this, method);
}

}  // namespace engine

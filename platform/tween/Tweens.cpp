/*
 * Makes tweens for transforms, graphics and plain floats, and runs them from one list shared by
 * all of an engine's tweens. Each maker checks its arguments, builds a TweenState subclass and
 * hands it to add, which binds the target by id. lateFrame then advances the list in order, and
 * killed entries are only marked until compact takes them out. While a pass is running compact
 * does nothing, so callbacks may make and kill tweens freely without shifting the indices.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

using detail::TweenState;

template <class T>
T* require(T* target, const char* maker) {
  if (!target) throw std::invalid_argument(std::string("Tweens::") + maker + ": the target is absent");
  return target;
}

// The target is looked up on every write: a tween never holds a raw pointer across frames.
template <class T>
T* resolveAs(ObjectId id) {
  // The cast is unchecked: the id must belong to a T, which the makers ensure by taking a typed
  // pointer. The result is used without a null check, so targetAlive has to hold before begin or
  // apply runs.
  return static_cast<T*>(ObjectTable::instance().resolve(id));
}

class MoveTween final : public TweenState {
 public:
  explicit MoveTween(Vector3 to) : to_(to) {}
  void begin() override { from_ = resolveAs<Transform>(target)->localPosition(); }
  void apply(float e) override {
    // At exactly 1 the end value is written as given, free of rounding. Other fractions may
    // overshoot: from 0 to 10 with e = 1.1 gives 11.
    resolveAs<Transform>(target)->setLocalPosition(e == 1.0f ? to_ : from_ + (to_ - from_) * e);
  }

 private:
  Vector3 from_{}, to_;
};

class ScaleTween final : public TweenState {
 public:
  explicit ScaleTween(Vector3 to) : to_(to) {}
  void begin() override { from_ = resolveAs<Transform>(target)->localScale(); }
  void apply(float e) override {
    resolveAs<Transform>(target)->setLocalScale(e == 1.0f ? to_ : from_ + (to_ - from_) * e);
  }

 private:
  Vector3 from_{}, to_;
};

// Turns along the shortest arc between the start and end rotations: the relative rotation is
// split into an axis and an angle of at most 180 degrees, and the angle is eased.
class RotateTween final : public TweenState {
 public:
  explicit RotateTween(Vector3 eulerTo) : to_(Euler(eulerTo)) {}
  void begin() override {
    from_ = resolveAs<Transform>(target)->localRotation();
    // The turn still to make, seen from the start rotation, so that from_ * d equals to_.
    Quaternion d = glm::normalize(glm::inverse(from_) * to_);
    // d and -d are the same rotation, but a negative w means an angle above 180 degrees. A turn of
    // 270 has w = -0.707; negated, it becomes 90 degrees about the opposite axis.
    if (d.w < 0) d = -d;
    // Sine of the half angle. Rounding can push w slightly above 1, so the max here and the min
    // below keep sqrt and acos from returning NaN.
    float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
    angle_ = 2.0f * std::acos(std::min(1.0f, d.w)) * Mathf::Rad2Deg;
    // With almost no turn the axis can't be told, and dividing by s would blow up. Any unit axis
    // will do, as the angle is near 0.
    axis_ = s > 1e-6f ? Vector3(d.x, d.y, d.z) / s : Vec3::up;
  }
  void apply(float e) override {
    Transform* t = resolveAs<Transform>(target);
    t->setLocalRotation(e == 1.0f ? to_ : from_ * AngleAxis(angle_ * e, axis_));
  }

 private:
  Quaternion from_{1, 0, 0, 0}, to_;
  Vector3 axis_ = Vec3::up;
  float angle_ = 0;
};

class FadeTween final : public TweenState {
 public:
  explicit FadeTween(float to) : to_(to) {}
  void begin() override { from_ = resolveAs<Graphic>(target)->color.a; }
  void apply(float e) override {
    // Clamped because an overshooting ease can carry the alpha past 0 or 1.
    resolveAs<Graphic>(target)->color.a = Mathf::Clamp01(e == 1.0f ? to_ : from_ + (to_ - from_) * e);
  }

 private:
  float from_ = 0, to_;
};

class FloatTween final : public TweenState {
 public:
  FloatTween(std::function<float()> getter, std::function<void(float)> setter, float to)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  // Runs after the delay, so the start is the value at that moment and not at the call to To.
  void begin() override { from_ = getter_(); }
  void apply(float e) override { setter_(e == 1.0f ? to_ : from_ + (to_ - from_) * e); }

 private:
  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float from_ = 0, to_;
};

template <class S, class... A>
Tween make(const Object* target, float duration, A&&... args) {
  auto s = std::make_shared<S>(std::forward<A>(args)...);
  s->duration = duration;
  return Tweens::get().add(std::move(s), target);
}

}  // namespace

Tweens& Tweens::get() {
  Engine& e = Engine::current();
  return e.ensureSystem<Tweens>(e);
}

Tween Tweens::LocalMove(Transform* target, const Vector3& to, float duration) {
  return make<MoveTween>(require(target, "LocalMove"), duration, to);
}

Tween Tweens::LocalRotate(Transform* target, const Vector3& eulerTo, float duration) {
  return make<RotateTween>(require(target, "LocalRotate"), duration, eulerTo);
}

Tween Tweens::Scale(Transform* target, const Vector3& to, float duration) {
  return make<ScaleTween>(require(target, "Scale"), duration, to);
}

Tween Tweens::Fade(Graphic* target, float alpha, float duration) {
  return make<FadeTween>(require(target, "Fade"), duration, alpha);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                 const Object* target) {
  // An empty function would otherwise throw only later, in the tween phase, far from the call that
  // passed it.
  if (!getter || !setter) throw std::invalid_argument("Tweens::To: a getter and a setter are needed");
  return make<FloatTween>(target, duration, std::move(getter), std::move(setter), to);
}

Tween Tweens::add(std::shared_ptr<detail::TweenState> state, const Object* target) {
  if (target) {
    state->target = target->id();
    state->hasTarget = true;
  }
  state->delayLeft = state->delay;
  // lateFrame skips a tween whose createdFrame is the current frame, so the first advance comes
  // one frame later.
  state->createdFrame = engine_.time().frameCount;
  tweens_.push_back(state);
  return Tween(std::move(state));
}

void Tweens::lateFrame() {
  const TimeState& time = engine_.time();
  updating_ = true;
  // Tweens made during the pass (in an OnComplete, say) are appended and wait for the next frame.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenState> t = tweens_[i];  // a copy: the vector may grow
    // An action run earlier in this pass may have killed it.
    if (t->killed) continue;
    if (!t->targetAlive()) {
      t->killed = true;  // the target was destroyed: the tween ends without a word
      continue;
    }
    if (t->complete || !t->playing) continue;
    if (t->createdFrame >= time.frameCount) continue;
    float dt = t->independent ? time.unscaledDeltaTime : time.deltaTime;
    bool completed = false;
    try {
      completed = t->advance(dt);
    } catch (const std::exception& e) {
      // Killed so that the same failure doesn't come back every frame; its OnComplete does not
      // run.
      t->killed = true;
      Log::error(std::string("tween failed and was killed: ") + e.what());
      continue;
    }
    if (completed) t->notifyComplete();
  }
  // Must be cleared before compact, which returns early while it is set.
  updating_ = false;
  compact();
}

bool Tweens::matches(const detail::TweenState& t, const Object* target) const {
  // Tweens without a target match nothing here, so only KillAll reaches them.
  if (!t.hasTarget || !target) return false;
  if (t.target == target->id()) return true;
  // A scene object stands for the tweens of its components (its transform, its image).
  if (auto* go = dynamic_cast<const GameObject*>(target)) {
    // The target may be gone or not be a component; both give null and no match. Components of
    // child objects don't match either.
    auto* c = dynamic_cast<Component*>(ObjectTable::instance().resolve(t.target));
    return c && c->gameObject() == go;
  }
  return false;
}

int Tweens::kill(const Object* target, bool all, bool complete) {
  int killed = 0;
  // A copy of the list: an OnComplete run by a completing kill may make or kill tweens.
  std::vector<std::shared_ptr<detail::TweenState>> list = tweens_;
  for (auto& t : list) {
    // An action run earlier in this loop may have killed t already, and then it isn't counted.
    // Tweens made by such actions are not in the copy and survive.
    if (t->killed || !(all || matches(*t, target))) continue;
    Tween(t).Kill(complete);
    ++killed;
  }
  compact();
  return killed;
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return get().kill(target, false, complete);
}

int Tweens::KillAll(bool complete) { return get().kill(nullptr, true, complete); }

int Tweens::count() const {
  int n = 0;
  // Killed tweens and those with a lost target can still be in the list until the next compact, so
  // they are left out here.
  for (auto& t : tweens_) n += (!t->killed && t->targetAlive()) ? 1 : 0;
  return n;
}

int Tweens::count(const Object* target) const {
  int n = 0;
  for (auto& t : tweens_) n += (!t->killed && t->targetAlive() && matches(*t, target)) ? 1 : 0;
  return n;
}

void Tweens::compact() {
  if (updating_) return;
  // remove_if keeps the order of the rest, so tweens go on advancing in the order they were made.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<detail::TweenState>& t) { return t->killed; }),
                tweens_.end());
}

}  // namespace engine

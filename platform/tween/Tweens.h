#pragma once
// The tween system of an engine: makes tweens, advances them once per frame in the tween phase
// (after LateUpdate) in the order they were made, and removes those that completed, were
// killed or lost their target. Every engine gets one on first use through Tweens::get().
//
//   Tweens::LocalMove(camera->transform(), {0, 5, -5}, 2.5f);            game time, out-quad
//   Tweens::Scale(label->transform(), Vec3::one, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
//   Tweens::Fade(image, 0.0f, 1.0f).OnComplete([] { ... });
//   Tweens::Kill(camera->transform());                                     stop, don't complete
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {

class Engine;
class Object;
class Transform;
class Graphic;

class Tweens final : public EngineSystem {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  /// The tween system of the running engine, added to it on first use.
  static Tweens& get();

  /// Moves the local position to `to`. Throws when `target` is null (as all makers do).
  static Tween LocalMove(Transform* target, const Vector3& to, float duration);
  /// Turns the local rotation to the local Euler angles `eulerTo`, the shortest way round.
  static Tween LocalRotate(Transform* target, const Vector3& eulerTo, float duration);
  /// Changes the local scale to `to`.
  static Tween Scale(Transform* target, const Vector3& to, float duration);
  /// Changes the alpha of an image's or text's colour to `alpha` (kept within [0, 1]).
  static Tween Fade(Graphic* target, float alpha, float duration);
  /// Any float, through a getter and a setter. With a `target`, the tween dies with it, and
  /// Kill(target) reaches it.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  const Object* target = nullptr);

  /// Kills every tween of `target` (for a scene object: also those of its components), with
  /// `complete` jumping each to its end and running its OnComplete first. Returns how many.
  static int Kill(const Object* target, bool complete = false);
  /// Kills every tween of this engine.
  static int KillAll(bool complete = false);

  /// Tweens in the system (playing, paused, waiting for their delay, or kept after completing).
  int count() const;
  /// Tweens of `target` in the system.
  int count(const Object* target) const;

  /// Adds a tween made elsewhere; it first advances in the next frame.
  Tween add(std::shared_ptr<detail::TweenState> state, const Object* target);

  void lateFrame() override;

 private:
  int kill(const Object* target, bool all, bool complete);
  bool matches(const detail::TweenState& t, const Object* target) const;
  void compact();

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  bool updating_ = false;
};

}  // namespace engine

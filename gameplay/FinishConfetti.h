#pragma once
// Confetti for a won level: a scene object of the gameplay scene, with its emitter. The moment
// the car reaches the level's last finish (from then on the level can only be won) it moves to
// the car and bursts once, up and over the car, and the confetti travels on with the car as it
// glides through the finish shot (the shot's camera rides with the car). It stands apart from
// the finish point, which the level hides as soon as it is reached. A lost level
// never reaches the finish, so it never shows the confetti. Game time: slow motion slows it.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class _GameController;

namespace engine {
class ParticleSystem;
}

class FinishConfetti : public engine::Component {
  ENGINE_COMPONENT(FinishConfetti, engine::Component)
 public:
  engine::Ref<engine::ParticleSystem> confetti;  // optional: else the emitter on this object
  engine::Vector3 offset{0, 1.5f, 0};            // from the car, metres (world)

  void Update() override;

  /// True once the burst has gone off in this scene.
  bool burst() const { return burst_; }

  static void reflect(engine::TypeBuilder<FinishConfetti>& t);

 private:
  engine::Ref<_GameController> level_;  // the scene's level controller, found on first use
  bool burst_ = false;
  engine::Vector3 carWas_{0};           // where the car was last frame, once burst
};

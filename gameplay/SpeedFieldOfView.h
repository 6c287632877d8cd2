#pragma once
// A wider view at speed: on the vehicle camera rig, adds to the view's field of view as the car
// it follows goes faster — nothing below `fromSpeed`, `extraAtFull` degrees at `fullSpeed` and
// above — eased towards that at `easing` per second both ways, so the view narrows back as the
// car slows. Game time: the pause holds it where it is.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class SpeedFieldOfView : public engine::Component {
  ENGINE_COMPONENT(SpeedFieldOfView, engine::Component)
 public:
  float fromSpeed = 50;     // km/h
  float fullSpeed = 170;    // km/h
  float extraAtFull = 14;   // degrees
  float easing = 2.5f;      // per second

  void Update() override;
  void OnDisable() override;

  /// Degrees added to the view now.
  float extra() const { return extra_; }

  static void reflect(engine::TypeBuilder<SpeedFieldOfView>& t);

 private:
  float extra_ = 0;
};

#pragma once
// On the car: when the car has been airborne long enough with its nose well up or down, stops
// its spin and eases its pitch and bank towards the slope of the ground below, until the
// estimated moment of landing. Touchdown ends a correction at once.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace engine {
class CarController;
}

class EnforcedAntiRoll : public engine::Component {
  ENGINE_COMPONENT(EnforcedAntiRoll, engine::Component)
 public:
  engine::Ref<engine::CarController> playerCar;  // looked up at start
  int groundLayer = 0;                       // layer mask of what counts as ground for the ray
  bool fixAutomatically = false;             // start corrections by itself while airborne
  float airTimeRequiredForActivation = 0;    // seconds in the air before it may start
  float lastAirTime = 0;                     // length of the current or last flight
  float airTime = 0;                         // seconds in the air so far; 0 on the ground
  bool isDebug = false;                      // not read
  engine::Vector3 playerVelocity{0};         // not read
  bool fixingRot = false;                    // a correction runs

  void Start() override;
  void Update() override;
  /// Manual trigger for the scene: starts a correction unless one runs or corrections are automatic.
  void FixRotation();

  static void reflect(engine::TypeBuilder<EnforcedAntiRoll>& t);

 private:
  engine::Routine Correction();
  bool airborne() const;
};

#pragma once
// On the root of the player's car: performs a stunt roll by driving the car's Euler angles
// frame by frame. The whole roll lasts |v| / 30 seconds of game time however many turns it
// has; the other two angles are held (X flips) or eased back (Z rolls), and the vehicle camera
// is told to hold its follow direction during X flips and Y spins. A request while a roll runs
// is ignored.
#include <cstdint>

#include "gameplay/RollAxies.h"
#include "gameplay/RollDirection.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace engine {
class CarCamera;
class Rigidbody;
}  // namespace engine

class BarrelRoller : public engine::Component {
  ENGINE_COMPONENT(BarrelRoller, engine::Component)
 public:
  engine::Ref<engine::Rigidbody> thisRigidbody;  // looked up at start
  engine::Vector3 initialRotation{0};            // Euler angles at the roll request
  bool isDoingBarrelRoll = false;
  engine::Ref<engine::CarCamera> playerCam;      // car data: the vehicle camera

  void Start() override;

  /// Requests a roll of `rollCount` turns about `axies` in the sense `diection`.
  void DoBarrelRoll(RollAxies axies, RollDirection diection, int32_t rollCount);

  /// The end angle of turn `turn` of `loops` for start angle `start` (already adjusted for X
  /// and Z, see rollStart). Public for the tests of the turn arithmetic.
  static float turnEnd(RollAxies axis, RollDirection direction, float start, int turn, int loops);
  /// The start angle a turn about X or Z counts from: a Left turn from above 90 starts at 1, a
  /// Right turn from below 90 at 359, so the last turn ends upright. Y is not adjusted.
  static float rollStart(RollAxies axis, RollDirection direction, float angle);

  static void reflect(engine::TypeBuilder<BarrelRoller>& t);

 private:
  engine::Routine Roll(RollAxies axies, RollDirection direction, float duration, int loops);
  void setCameraHold(bool x, bool y);
};

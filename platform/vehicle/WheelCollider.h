#pragma once
// One wheel of a car, on its own child object of the car: the object's position is where the
// suspension is fixed to the body, and the wheel hangs `suspensionDistance` below it at full
// extension. The car's CarController simulates it (a ray along the car's down axis) and fills
// in what the wheel touches after every physics step.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;
class Collider;
class Transform;

/// Where a wheel is touching the ground.
struct WheelHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Collider* collider = nullptr;  // null when the ground's collider is gone
  float compression = 0;         // suspension travel used, 0 (fully extended) to 1
};

class WheelCollider : public Component {
  ENGINE_COMPONENT(WheelCollider, Component)
 public:
  float radius = 0.34f;              // metres; must be above 0
  float suspensionDistance = 0.25f;  // metres of travel below the mounting point; not negative
  Ref<Transform> wheelModel;         // optional: a visual wheel posed from the simulation

  static void reflect(TypeBuilder<WheelCollider>& t);
  std::string validate() const override;
  void Awake() override;

  /// True when the wheel touched the ground in the last physics step.
  bool isGrounded() const { return grounded_; }
  /// The ground contact of the last step; false (and `hit` untouched) when in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// Wheel turns per minute, signed (forward positive).
  float rpm() const { return rpm_; }
  /// How much the tyre slid in the last step: 0 gripping .. 1 sliding freely.
  float skid() const { return skid_; }
  /// Steering angle of the last step in degrees (positive to the right).
  float steerAngle() const { return steerAngle_; }
  /// World pose of the wheel's centre in the last step.
  Vector3 wheelPosition() const { return wheelPosition_; }
  Quaternion wheelRotation() const { return wheelRotation_; }

 private:
  friend class CarController;
  bool grounded_ = false;
  WheelHit hit_;
  Ref<Collider> hitCollider_;
  float rpm_ = 0;
  float skid_ = 0;
  float steerAngle_ = 0;
  Vector3 wheelPosition_{0, 0, 0};
  Quaternion wheelRotation_{1, 0, 0, 0};
  Quaternion modelOffset_{1, 0, 0, 0};  // the model's rest rotation relative to the car
};

}  // namespace engine

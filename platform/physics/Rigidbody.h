#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and on children that
// have no rigid body of their own. Before every physics step the body takes its pose from the
// Transform when game code moved it (a teleport that keeps the velocity), and after the step it
// writes its pose back. A kinematic body follows its Transform (or MovePosition/MoveRotation)
// and pushes dynamic bodies out of its way; forces do not move it.
//
// The public fields are read before every step, so gameplay may change them at any time.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class TypeBuilder;

/// Axes a body may not move along or turn about, in world space. Flag values as stored in scenes.
enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
/// True when every flag of `flag` is set in `set`.
constexpr bool hasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}
/// 1 on each axis of movement the constraints leave free, 0 on each frozen one.
Vector3 linearFreedom(RigidbodyConstraints c);
/// 1 on each axis of rotation the constraints leave free, 0 on each frozen one.
Vector3 angularFreedom(RigidbodyConstraints c);

enum class ForceMode : int32_t {
  Force = 0,           // newtons, over the next step; scaled by mass
  Impulse = 1,         // newton-seconds, at once; scaled by mass
  VelocityChange = 2,  // metres per second, at once; independent of mass
  Acceleration = 5,    // metres per second squared, over the next step; independent of mass
};

class BodyRecord;
class BulletPhysics;

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1.0f;          // kilograms; must not be negative
  float drag = 0.0f;          // exponential linear drag: speed falls by e^-drag per second
  float angularDrag = 0.05f;  // the same for spin
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  /// A dynamic body whose kinetic energy per kilogram (J/kg) stays below this for two seconds
  /// falls asleep: it costs nothing until something hits it or game code pushes, moves or
  /// speeds it. 0: never sleeps (bodies that game code drives through Bullet directly).
  float sleepThreshold = 0.005f;

  static void reflect(TypeBuilder<Rigidbody>& t);
  std::string validate() const override;

  /// World velocity of the centre of mass, metres per second.
  Vector3 velocity() const;
  /// Sets the velocity at once; components along frozen axes are dropped.
  void setVelocity(const Vector3& v);
  /// World angular velocity, radians per second.
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& w);
  /// True while the body sleeps (see sleepThreshold).
  bool IsSleeping() const;
  /// Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  /// Centre of mass in the body object's local space (the object's origin unless set).
  const Vector3& centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(const Vector3& local);
  Vector3 worldCenterOfMass() const;

  /// The body's pose; setting it moves the body and its Transform at once (a teleport).
  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  /// Moves the body to the pose during the next step: a kinematic body sweeps there and pushes
  /// what is in the way; a dynamic body is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  /// Force modes act over the next step; impulse modes change the velocity at the next step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  /// Torque in newton-metres (world axes), or its impulse and acceleration variants.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletPhysics;
  friend class BodyRecord;
  void addLinear(const Vector3& v, ForceMode mode);
  void addAngular(const Vector3& v, ForceMode mode);

  Vector3 centerOfMass_{0, 0, 0};
  // Pushes gathered since the last step, in their own units (see ForceMode), applied by the
  // physics system just before the next step.
  Vector3 pendingForce_{0, 0, 0}, pendingAcceleration_{0, 0, 0};
  Vector3 pendingImpulse_{0, 0, 0}, pendingVelocityChange_{0, 0, 0};
  Vector3 pendingTorque_{0, 0, 0}, pendingAngularAcceleration_{0, 0, 0};
  Vector3 pendingAngularImpulse_{0, 0, 0}, pendingAngularVelocityChange_{0, 0, 0};
  // Velocities set before the body exists in the world.
  Vector3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};
  BodyRecord* record_ = nullptr;  // owned by the physics system while the body is enabled
};

template <>
struct EnumValues<ForceMode> : EnumValueList<ForceMode::Force, ForceMode::Impulse, ForceMode::VelocityChange, ForceMode::Acceleration> {};

}  // namespace engine

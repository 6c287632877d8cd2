#pragma once
// The vehicle controller: turns a Rigidbody with a box-ish body collider and four
// WheelColliders into a car, on Bullet's raycast vehicle. Every car model uses this one
// component; models differ only in its fields (and the Rigidbody's mass and drag).
//
// Driving: throttle pushes forward up to `maxspeed`, with the engine's torque at low speed and
// its power above (so the push fades with speed, as in a real car); brake slows the car and,
// from a standstill, reverses it up to `maxReverseSpeed`; steer turns the front wheels, less at
// speed, and at speed never more than the turn the tyres can hold (`steerGripLimit`); on the
// road a yaw damper takes away spin the steering did not ask for (`yawStability`);
// handbrake locks and loosens the rear wheels for slides. The commands come from setInputs or
// an input source, and drive the car only while `canControl` is true; without control the car
// rolls freely. Above `maxspeed` the engine is cut and, on the ground, the car is slowed back
// to it, so lowering the limit (a braking zone) takes effect. Forces that gameplay adds to
// the Rigidbody (nitro) act on top of all this.
//
// In the air the car's pitch and roll spin is damped (`airStability`) so that it flies level
// enough off ramps to land on its wheels.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/DrivingInput.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsStepListener.h"
#include "platform/vehicle/CarInputSource.h"
#include "platform/vehicle/WheelCollider.h"
#include "platform/core/EnumValues.h"

class btRaycastVehicle;
class btRigidBody;

namespace engine {

template <class T> class TypeBuilder;
class Rigidbody;
class VehicleRaycaster;

class CarController : public Component, public PhysicsStepListener {
  ENGINE_COMPONENT(CarController, Component)
 public:
  enum class DriveWheels : int32_t { Front = 0, Rear = 1, All = 2 };

  // Wheels, each on its own child object.
  Ref<WheelCollider> FrontLeft, FrontRight, RearLeft, RearRight;

  // Engine and brakes.
  float maxspeed = 180;           // km/h; the engine stops pushing here
  float maxReverseSpeed = 35;     // km/h
  float engineTorque = 2200;      // N m at the driven wheels, all together
  float enginePower = 0;          // kW at the wheels above the torque's speed; 0: no power limit
  float brakeTorque = 7000;       // N m over all four wheels
  float handbrakeTorque = 4000;   // N m on the rear wheels
  DriveWheels driveWheels = DriveWheels::Rear;

  // Steering.
  float steerAngle = 32;           // degrees of front-wheel lock at a standstill
  float highSpeedSteerAngle = 7;   // degrees of lock at maxspeed
  float steerSpeed = 5;            // full locks per second the wheels turn towards the command
  float steerGripLimit = 0;        // m/s^2: the lock at speed asks no more sideways acceleration
                                   // than this (0: no limit)
  float yawStability = 0;          // per second: how fast unasked-for spin dies away on the road

  // Suspension (Bullet's units: per unit of body mass).
  float suspensionStiffness = 30;
  float suspensionCompression = 6.0f;  // damping while compressing
  float suspensionRelaxation = 4.5f;   // damping while extending

  // Tyres and body.
  float grip = 2.2f;           // friction slip: how hard the tyres may push before sliding
  float handbrakeGrip = 1.1f;  // rear grip while the handbrake is on
  float rollInfluence = 0.1f;  // 0 keeps the body flat in corners, 1 lets it roll fully
  Vector3 centerOfMass{0, -0.35f, 0.05f};  // in the car's local space
  float downforce = 1.2f;      // N per (m/s)^2 pressing the car onto the road
  float airDrag = 0.35f;       // N per (m/s)^2 against the motion
  float airStability = 2.0f;   // per second: how fast pitch and roll spin dies away in the air

  // Player and presentation.
  bool canControl = true;      // the player's commands drive the car only while true
  bool engineSoundOn = true;   // the car's own sounds play only while true
  SteeringMode mobileSteering = SteeringMode::Buttons;  // how the on-screen controls steer it

  static void reflect(TypeBuilder<CarController>& t);
  std::string validate() const override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Speed along the car's forward axis in km/h (negative when reversing).
  float speed() const;
  Rigidbody* rigidbody() const;
  /// FrontLeft, FrontRight, RearLeft, RearRight; the ones that are set.
  std::vector<WheelCollider*> allWheelColliders() const;
  bool isGrounded() const;  // some wheel on the ground
  int groundedWheelCount() const;
  /// Engine speed for the engine sound, idle 800 to 7000 at the limit of each of six gears.
  float engineRpm() const { return rpm_; }
  /// How hard the engine works, 0 (coasting) to 1 (full throttle), smoothed.
  float engineLoad() const { return load_; }
  /// Metres between the front and rear axles (known once the car has been simulated).
  float wheelbase() const { return wheelbase_; }
  /// Degrees of front-wheel lock the steering may use at `speedKmh`.
  float steerLock(float speedKmh) const;

  /// Sets the commands for the coming steps (each clamped to its range).
  void setInputs(float throttle, float brake, float steer, float handbrake);
  /// Reads the commands from `source` before every step while the car can be controlled
  /// (null: keep what setInputs gave). The car shares the source with whoever made it.
  void setInputSource(std::shared_ptr<CarInputSource> source) { inputSource_ = std::move(source); }
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  float steerInput() const { return steer_; }
  float handbrakeInput() const { return handbrake_; }

  // Physics step hooks.
  void beforePhysicsStep(float dt) override;
  void afterPhysicsStep(float dt) override;
  void bodyRemoving(Rigidbody* body) override;

 private:
  std::array<WheelCollider*, 4> wheels() const;
  std::string wheelProblem() const;
  void buildVehicle(btRigidBody* chassis);
  void destroyVehicle();
  void drive(float dt, btRigidBody* chassis);

  Ref<Rigidbody> rigidbody_;
  bool broken_ = false;  // set up wrongly: reported once, never driven
  float throttle_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
  float steerNow_ = 0;   // -1 to 1, follows steer_ at steerSpeed
  float rpm_ = 800;
  float load_ = 0;
  float wheelbase_ = 2.5f;
  std::shared_ptr<CarInputSource> inputSource_;

  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  Vector3 builtCenterOfMass_{0, 0, 0};
};

template <>
struct EnumValues<CarController::DriveWheels> : EnumValueList<CarController::DriveWheels::Front, CarController::DriveWheels::Rear, CarController::DriveWheels::All> {};

}  // namespace engine

#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <btBulletDynamicsCommon.h>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SetupError.h"
#include "platform/vehicle/VehicleRaycaster.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

ENGINE_REGISTER_COMPONENT(CarController)

void CarController::reflect(TypeBuilder<CarController>& t) {
  t.field("FrontLeft", &CarController::FrontLeft)
      .field("FrontRight", &CarController::FrontRight)
      .field("RearLeft", &CarController::RearLeft)
      .field("RearRight", &CarController::RearRight)
      .field("maxspeed", &CarController::maxspeed)
      .field("maxReverseSpeed", &CarController::maxReverseSpeed)
      .field("engineTorque", &CarController::engineTorque)
      .field("enginePower", &CarController::enginePower)
      .field("brakeTorque", &CarController::brakeTorque)
      .field("handbrakeTorque", &CarController::handbrakeTorque)
      .field("driveWheels", &CarController::driveWheels)
      .field("steerAngle", &CarController::steerAngle)
      .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .field("steerSpeed", &CarController::steerSpeed)
      .field("steerGripLimit", &CarController::steerGripLimit)
      .field("yawStability", &CarController::yawStability)
      .field("suspensionStiffness", &CarController::suspensionStiffness)
      .field("suspensionCompression", &CarController::suspensionCompression)
      .field("suspensionRelaxation", &CarController::suspensionRelaxation)
      .field("grip", &CarController::grip)
      .field("handbrakeGrip", &CarController::handbrakeGrip)
      .field("rollInfluence", &CarController::rollInfluence)
      .field("centerOfMass", &CarController::centerOfMass)
      .field("downforce", &CarController::downforce)
      .field("airDrag", &CarController::airDrag)
      .field("airStability", &CarController::airStability)
      .field("canControl", &CarController::canControl)
      .field("engineSoundOn", &CarController::engineSoundOn)
      .field("mobileSteering", &CarController::mobileSteering);
}

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kStill = 3.0f;  // km/h: below this, the brake pedal reverses
constexpr float kIdleRpm = 800, kTopRpm = 7000;
constexpr int kGears = 6;
constexpr const char* kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

// The engine's push as a share of full power: full up to 97% of the limit, none at it, so a car
// with the power for it settles just under its limit.
float taper(float speed, float limit) {
  if (limit <= 0) return 0;
  float x = speed / limit;
  if (x < 0.97f) return 1;
  if (x >= 1) return 0;
  return (1 - x) / 0.03f;
}
}  // namespace

std::array<WheelCollider*, 4> CarController::wheels() const {
  return {FrontLeft.get(), FrontRight.get(), RearLeft.get(), RearRight.get()};
}

std::string CarController::wheelProblem() const {
  auto w = wheels();
  for (int i = 0; i < 4; ++i) {
    if (!w[i]) return fieldError(*this, kWheelNames[i], "no wheel collider (a car needs four wheels)");
    if (std::string problem = w[i]->validate(); !problem.empty()) return fieldError(*this, kWheelNames[i], problem);
    for (int j = 0; j < i; ++j)
      if (w[j] == w[i])
        return fieldError(*this, kWheelNames[i], std::string("the same wheel collider as ") + kWheelNames[j]);
  }
  return {};
}

std::string CarController::validate() const {
  if (!GetComponent<Rigidbody>()) return fieldError(*this, "rigidbody", "no Rigidbody on the car's object");
  return wheelProblem();
}

void CarController::Awake() {
  rigidbody_ = GetComponent<Rigidbody>();
  if (Rigidbody* rb = rigidbody_.get()) rb->setCenterOfMass(centerOfMass);
}

void CarController::Start() {
  // Checked here rather than in Awake so that code building a car can add its wheels first.
  std::string problem = rigidbody_.get() ? wheelProblem() : fieldError(*this, "rigidbody", "no Rigidbody on the car's object");
  if (!problem.empty()) {
    broken_ = true;
    throw std::runtime_error(objectPath(gameObject()) + ": " + problem);
  }
}

void CarController::OnEnable() {
  BulletPhysics::require().addListener(this);
  VehicleRegistry& registry = VehicleRegistry::Instance();
  if (transform()->root()->gameObject()->CompareTag("Player") && !registry.activePlayerVehicle())
    registry.RegisterPlayerVehicle(this);
}

void CarController::OnDisable() {
  destroyVehicle();
  if (BulletPhysics* physics = BulletPhysics::find()) physics->removeListener(this);
}

void CarController::OnDestroy() {
  destroyVehicle();
  if (BulletPhysics* physics = BulletPhysics::find()) physics->removeListener(this);
}

Rigidbody* CarController::rigidbody() const { return rigidbody_.get(); }

std::vector<WheelCollider*> CarController::allWheelColliders() const {
  std::vector<WheelCollider*> out;
  for (WheelCollider* w : wheels())
    if (w) out.push_back(w);
  return out;
}

bool CarController::isGrounded() const { return groundedWheelCount() > 0; }

int CarController::groundedWheelCount() const {
  int n = 0;
  for (WheelCollider* w : wheels())
    if (w && w->isGrounded()) ++n;
  return n;
}

float CarController::speed() const {
  Rigidbody* rb = rigidbody_.get();
  if (!rb) return 0;
  return glm::dot(rb->velocity(), transform()->forward()) * kMsToKmh;
}

float CarController::steerLock(float speedKmh) const {
  float v = std::fabs(speedKmh);
  float lock = Mathf::Lerp(steerAngle, highSpeedSteerAngle, v / std::max(maxspeed, 1.0f));
  float ms = v / kMsToKmh;
  if (steerGripLimit > 0 && ms > 1.0f) {
    // The lock whose turn, at this speed, needs `steerGripLimit` of sideways acceleration:
    // a = v^2 / R and R = wheelbase / tan(lock).
    float gripLock = std::atan(wheelbase_ * steerGripLimit / (ms * ms)) * Mathf::Rad2Deg;
    lock = std::min(lock, gripLock);
  }
  return lock;
}

void CarController::setInputs(float throttle, float brake, float steer, float handbrake) {
  throttle_ = Mathf::Clamp01(throttle);
  brake_ = Mathf::Clamp01(brake);
  steer_ = Mathf::Clamp(steer, -1.0f, 1.0f);
  handbrake_ = Mathf::Clamp01(handbrake);
}

void CarController::destroyVehicle() {
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

void CarController::bodyRemoving(Rigidbody* body) {
  if (body == rigidbody_.get()) destroyVehicle();
}

void CarController::buildVehicle(btRigidBody* chassis) {
  destroyVehicle();
  BulletPhysics& physics = *BulletPhysics::find();
  Rigidbody* rb = rigidbody_.get();
  auto w = wheels();
  raycaster_ = std::make_unique<VehicleRaycaster>(physics.world(), chassis, 4);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);

  Transform* car = transform();
  Quaternion toCar = glm::inverse(car->rotation());
  Vector3 origin = car->position();
  builtCenterOfMass_ = rb->centerOfMass();
  float mass = std::max(rb->mass, 1.0f);
  float frontZ = 0, rearZ = 0;
  float farthestMount = 0, longestRay = 0;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wc = w[i];
    // Bullet's chassis frame sits at the centre of mass.
    Vector3 mount = toCar * (wc->transform()->position() - origin) - builtCenterOfMass_;
    (i < 2 ? frontZ : rearZ) += mount.z * 0.5f;
    farthestMount = std::max(farthestMount, glm::length(mount));
    longestRay = std::max(longestRay, wc->suspensionDistance + wc->radius);
    btWheelInfo& info = vehicle_->addWheel(toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), wc->suspensionDistance,
                                           wc->radius, tuning, i < 2);
    info.m_suspensionStiffness = suspensionStiffness;
    info.m_wheelsDampingCompression = suspensionCompression;
    info.m_wheelsDampingRelaxation = suspensionRelaxation;
    info.m_frictionSlip = grip;
    info.m_rollInfluence = rollInfluence;
    // Travel past the mount (the ray starts there, so the wheel may rise up to half its
    // radius above it) and a spring that does not give out: hard landings and loops press
    // the car down several g, and a spring that bottoms out drops the car onto its belly.
    info.m_maxSuspensionTravelCm = (wc->suspensionDistance + wc->radius * 0.5f) * 100.0f;
    info.m_maxSuspensionForce = mass * 9.81f * 10.0f;
    if (Transform* model = wc->wheelModel.get()) wc->modelOffset_ = glm::normalize(toCar * model->rotation());
  }
  wheelbase_ = std::max(std::fabs(frontZ - rearZ), 0.5f);
  // Two mounts lie at most twice the farthest apart, whatever way the car turns.
  raycaster_->setReach(2 * farthestMount + longestRay);
  vehicle_->resetSuspension();
  chassis_ = chassis;
  // The wheels push the chassis from outside the body's own forces, which would not wake it.
  rb->sleepThreshold = 0;
}

void CarController::beforePhysicsStep(float dt) {
  if (broken_) return;
  Rigidbody* rb = rigidbody_.get();
  BulletPhysics* physics = BulletPhysics::find();
  if (!rb || !physics) return;
  if (rb->centerOfMass() != centerOfMass) rb->setCenterOfMass(centerOfMass);  // the body follows next step
  for (WheelCollider* w : wheels())
    if (!w) {
      destroyVehicle();
      return;
    }
  btRigidBody* chassis = physics->bulletBody(*rb);
  if (!chassis) return;
  if (!vehicle_ || chassis != chassis_ || builtCenterOfMass_ != rb->centerOfMass()) buildVehicle(chassis);
  drive(dt, chassis);
  // The wheels push the body before the step rather than as a Bullet action after it, so
  // that gravity and suspension cancel within the step and a car at rest reads zero velocity.
  raycaster_->beginStep();
  vehicle_->updateVehicle(dt);
}

void CarController::drive(float dt, btRigidBody* chassis) {
  if (canControl && inputSource_) {
    CarInput in = inputSource_->readCarInput(*this, dt);
    setInputs(in.throttle, in.brake, in.steer, in.handbrake);
  }
  float throttle = canControl ? throttle_ : 0.0f;
  float brake = canControl ? brake_ : 0.0f;
  float steer = canControl ? steer_ : 0.0f;
  float handbrake = canControl ? handbrake_ : 0.0f;

  const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
  btVector3 right = basis.getColumn(0), up = basis.getColumn(1), forward = basis.getColumn(2);
  btVector3 velocity = chassis->getLinearVelocity();
  float v = forward.dot(velocity) * kMsToKmh;
  float mass = chassis->getInvMass() > 0 ? 1.0f / chassis->getInvMass() : 0.0f;
  bool grounded = isGrounded();  // as the last step left the wheels

  // Steering: less lock at speed, so the car stays drivable near its limit.
  // The wheels turn in more slowly at speed (a tap asks for less) and come back at full rate.
  bool turningIn = std::fabs(steer) > std::fabs(steerNow_) || steer * steerNow_ < 0;
  float rate = turningIn ? steerSpeed * (1 - 0.6f * Mathf::Clamp01(std::fabs(v) / std::max(maxspeed, 1.0f))) : steerSpeed;
  steerNow_ = Mathf::MoveTowards(steerNow_, steer, rate * dt);
  float steering = steerNow_ * steerLock(v) * Mathf::Deg2Rad;
  vehicle_->setSteeringValue(steering, 0);
  vehicle_->setSteeringValue(steering, 1);

  // Pedals: above a crawl the brake brakes; at a standstill it reverses; when reversing,
  // the throttle brakes.
  float pedal = 0, braking = 0;
  if (v > kStill) {
    pedal = throttle;
    braking = brake;
  } else if (v < -kStill) {
    pedal = -brake;
    braking = throttle;
  } else {
    pedal = throttle - brake;
  }
  auto w = wheels();
  float radius = 0;
  for (WheelCollider* wc : w) radius += wc->radius * 0.25f;
  float fullForce = engineTorque / radius;
  // Above the speed where torque meets power, the engine's power sets the push.
  if (enginePower > 0) fullForce = std::min(fullForce, enginePower * 1000.0f / std::max(std::fabs(v) / kMsToKmh, 1.0f));
  float force = 0;
  if (pedal > 0) force = fullForce * pedal * taper(v, maxspeed);
  else if (pedal < 0) force = fullForce * 0.6f * pedal * taper(-v, maxReverseSpeed);
  bool driven[4] = {driveWheels != DriveWheels::Rear, driveWheels != DriveWheels::Rear, driveWheels != DriveWheels::Front,
                    driveWheels != DriveWheels::Front};
  int drivenCount = driveWheels == DriveWheels::All ? 4 : 2;

  float brakeForce = brakeTorque / radius * 0.25f * braking;
  float handbrakeForce = handbrakeTorque / radius * 0.5f * handbrake;
  // Rolling resistance when nothing is pressed, and a parking hold at a standstill so the
  // car does not creep.
  float idle = 0;
  if (pedal == 0 && braking == 0 && handbrake == 0) idle = mass * 9.81f * (std::fabs(v) < 1.0f ? 0.3f : 0.05f) * 0.25f;
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    bool rear = i >= 2;
    vehicle_->applyEngineForce(driven[i] ? force / drivenCount : 0.0f, i);
    float b = brakeForce + idle + (rear ? handbrakeForce : 0.0f);
    // Bullet takes the brake as the largest impulse per step.
    vehicle_->setBrake(b * dt, i);
    info.m_frictionSlip = rear ? Mathf::Lerp(grip, handbrakeGrip, handbrake) : grip;
  }

  // Air: drag against the motion always; downforce while on the road.
  float speed2 = velocity.length2();
  if (speed2 > 1e-6f) {
    chassis->applyCentralForce(-velocity.normalized() * (airDrag * speed2));
    if (grounded) chassis->applyCentralForce(-up * (downforce * speed2));
  }
  // The limit: on the ground, bring an over-fast car back to it (a lowered maxspeed).
  float over = v > maxspeed ? v - maxspeed : (v < -maxReverseSpeed ? v + maxReverseSpeed : 0.0f);
  if (grounded && std::fabs(over) > 0.5f) {
    float decel = std::min(8.0f, std::fabs(over) / kMsToKmh * 3.0f);
    chassis->applyCentralForce(-forward * (over > 0 ? decel : -decel) * mass);
  }
  // On the road, spin beyond the turn the front wheels steer is taken away, so a twitch of the
  // wheel at speed or a bump does not swap the car's ends; the handbrake switches it off for slides.
  if (grounded && yawStability > 0 && handbrake < 0.5f) {
    btVector3 spin = chassis->getAngularVelocity();
    float yaw = spin.dot(up);
    float asked = (v / kMsToKmh) * std::tan(steering) / wheelbase_;
    float slack = 0.1f + 0.25f * std::fabs(asked);  // rad/s the car may turn beyond the ask
    float excess = 0;
    if (yaw > asked + slack) excess = yaw - (asked + slack);
    else if (yaw < asked - slack) excess = yaw - (asked - slack);
    if (excess != 0) {
      float cut = excess * (1 - std::exp(-yawStability * dt));
      chassis->setAngularVelocity((spin - up * cut) * chassis->getAngularFactor());
    }
  }
  // In the air, let pitch and roll spin die away so the car lands on its wheels.
  if (!grounded && airStability > 0) {
    btVector3 spin = chassis->getAngularVelocity();
    float keep = std::exp(-airStability * dt);
    btVector3 pitch = right * spin.dot(right), roll = forward * spin.dot(forward);
    chassis->setAngularVelocity((spin - (pitch + roll) * (1 - keep)) * chassis->getAngularFactor());
  }

  // Engine speed through six even gears, for the sound.
  float gearSpan = std::max(maxspeed, 1.0f) / kGears;
  float inGear = std::fmod(std::fabs(v), gearSpan) / gearSpan;
  if (std::fabs(v) >= std::max(maxspeed, 1.0f)) inGear = 1;
  float target = kIdleRpm + (kTopRpm - kIdleRpm) * (pedal != 0 ? std::max(inGear, 0.15f) : inGear * 0.6f);
  rpm_ = Mathf::MoveTowards(rpm_, target, 12000 * dt);
  load_ = Mathf::MoveTowards(load_, std::fabs(pedal), 4.0f * dt);
}

void CarController::afterPhysicsStep(float dt) {
  if (!vehicle_) return;
  BulletPhysics* physics = BulletPhysics::find();
  auto w = wheels();
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wc = w[i];
    if (!wc) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    // Read the contact before updateWheelTransform, which clears it.
    wc->grounded_ = info.m_raycastInfo.m_isInContact;
    if (wc->grounded_) {
      wc->hit_.point = fromBt(info.m_raycastInfo.m_contactPointWS);
      wc->hit_.normal = fromBt(info.m_raycastInfo.m_contactNormalWS);
      float rest = info.getSuspensionRestLength();
      wc->hit_.compression = rest > 0 ? Mathf::Clamp01((rest - info.m_raycastInfo.m_suspensionLength) / rest) : 1.0f;
      const VehicleRaycaster::Hit& hit = raycaster_->hit(i);
      wc->hitCollider_ = physics ? physics->colliderOf(hit.object, hit.childIndex) : nullptr;
    } else {
      wc->hitCollider_ = nullptr;
    }
    wc->rpm_ = dt > 0 ? info.m_deltaRotation / dt / (2 * Mathf::PI) * 60.0f : 0.0f;
    wc->skid_ = wc->grounded_ ? Mathf::Clamp01(1.0f - info.m_skidInfo) : 0.0f;
    wc->steerAngle_ = info.m_steering * Mathf::Rad2Deg;
    vehicle_->updateWheelTransform(i, false);
    const btTransform& pose = vehicle_->getWheelTransformWS(i);
    wc->wheelPosition_ = fromBt(pose.getOrigin());
    wc->wheelRotation_ = glm::normalize(fromBt(pose.getRotation()));
    if (Transform* model = wc->wheelModel.get()) {
      model->setPosition(wc->wheelPosition_);
      model->setRotation(wc->wheelRotation_ * wc->modelOffset_);
    }
  }
}

}  // namespace engine

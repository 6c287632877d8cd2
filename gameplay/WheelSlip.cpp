#include "gameplay/WheelSlip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace {
constexpr float kSkidFrom = 0.1f;      // Bullet's skid below this is the tyre working, not sliding
constexpr float kSkidFull = 0.6f;
constexpr float kSidewaysFrom = 1.5f;  // m/s of sideways scrub that still reads as grip
constexpr float kSidewaysFull = 5.5f;
constexpr float kSpinThrottle = 0.75f;  // throttle from which a launch spins the driven wheels
constexpr float kSpinBelow = 28;        // km/h: the spin is gone by this speed
constexpr float kLockBrake = 0.6f;      // brake from which the tyres give up at speed
constexpr float kLockFrom = 25;         // km/h: slower than this a hard brake just stops the car
constexpr float kLockFull = 60;

bool isFront(const engine::CarController& car, const engine::WheelCollider& wheel) {
  return &wheel == car.FrontLeft.get() || &wheel == car.FrontRight.get();
}

bool isDriven(const engine::CarController& car, const engine::WheelCollider& wheel) {
  const bool front = isFront(car, wheel);
  switch (car.driveWheels) {
    case engine::CarController::DriveWheels::Front: return front;
    case engine::CarController::DriveWheels::Rear: return !front;
    default: return true;
  }
}
}  // namespace

float wheelSlip(const engine::CarController& car, const engine::WheelCollider& wheel) {
  using engine::Mathf::Clamp01;
  engine::WheelHit hit;
  if (!wheel.GetGroundHit(hit)) return 0;
  float skid = Clamp01((wheel.skid() - kSkidFrom) / (kSkidFull - kSkidFrom));
  if (car.canControl) {
    const float v = car.speed();
    if (isDriven(car, wheel))
      skid = std::max(skid, Clamp01((car.throttleInput() - kSpinThrottle) / (1 - kSpinThrottle)) *
                                Clamp01(1 - std::fabs(v) / kSpinBelow));
    // The handbrake locks the rear wheels as a hard brake locks all four.
    float brake = car.brakeInput();
    if (!isFront(car, wheel)) brake = std::max(brake, car.handbrakeInput());
    skid = std::max(skid, Clamp01((brake - kLockBrake) / (1 - kLockBrake)) * Clamp01((v - kLockFrom) / (kLockFull - kLockFrom)));
  }
  const engine::Rigidbody* body = car.rigidbody();
  if (!body) return skid;
  // The contact patch's velocity, and its part along the wheel's axle (steering included).
  const engine::Vector3 arm = hit.point - body->worldCenterOfMass();
  const engine::Vector3 patch = body->velocity() + glm::cross(body->angularVelocity(), arm);
  const engine::Vector3 axle = car.transform()->rotation() * engine::Euler(0, wheel.steerAngle(), 0) * engine::Vec3::right;
  const float sideways = std::fabs(glm::dot(patch, axle));
  return std::max(skid, Clamp01((sideways - kSidewaysFrom) / (kSidewaysFull - kSidewaysFrom)));
}

/*
 * Turns a car in the air towards the slope of the ground below it before it lands. Update measures
 * the time in the air, starts Correction when the car has been up long enough and is pitched too
 * far, and cancels it at touchdown. FixRotation starts the same coroutine on request when the
 * automatic mode is off. fixingRot ties them together, so that one correction runs at a time.
 */
#include "gameplay/EnforcedAntiRoll.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

ENGINE_REGISTER_COMPONENT(EnforcedAntiRoll)

using engine::Mathf::LerpAngle;

namespace {
constexpr float kGravity = 9.81f;
}

void EnforcedAntiRoll::reflect(engine::TypeBuilder<EnforcedAntiRoll>& t) {
  t.field("groundLayer", &EnforcedAntiRoll::groundLayer)
      .field("fixAutomatically", &EnforcedAntiRoll::fixAutomatically)
      .field("airTimeRequiredForActivation", &EnforcedAntiRoll::airTimeRequiredForActivation)
      .field("lastAirTime", &EnforcedAntiRoll::lastAirTime)
      .field("airTime", &EnforcedAntiRoll::airTime)
      .field("isDebug", &EnforcedAntiRoll::isDebug)
      .field("playerVelocity", &EnforcedAntiRoll::playerVelocity)
      .method("FixRotation", &EnforcedAntiRoll::FixRotation);
}

void EnforcedAntiRoll::Start() { playerCar = GetComponent<engine::CarController>(); }

// One wheel on the ground is enough to count as landed.
bool EnforcedAntiRoll::airborne() const {
  engine::CarController* car = playerCar.get();
  if (!car) return true;
  for (engine::WheelCollider* wheel : car->allWheelColliders())
    if (wheel->isGrounded()) return false;
  return true;  // also a car without wheels
}

void EnforcedAntiRoll::Update() {
  const float dt = engine::Time::deltaTime();
  if (airborne()) {
    airTime += dt;
    lastAirTime = airTime;
  } else {
    // Only the running time is cleared; lastAirTime keeps the length of the flight that just
    // ended.
    airTime = 0;
    if (fixingRot) {
      // Touchdown ends the correction where it stands.
      fixingRot = false;
      // Stopping the coroutine skips its closing lines, which is why the flag is cleared here as
      // well.
      StopAllCoroutines();
    }
  }
  // Euler angles run from 0 to 360, so this range means more than 10 degrees either way: a pitch
  // of -20 reads as 340 and passes, -5 reads as 355 and does not.
  const float pitch = transform()->eulerAngles().x;
  if (fixAutomatically && airTime > airTimeRequiredForActivation && pitch > 10 && pitch < 350 && !fixingRot)
    StartCoroutine(Correction());
}

void EnforcedAntiRoll::FixRotation() {
  if (fixAutomatically) {
    engine::Log::info("Fixing automatically");
    return;
  }
  if (!fixingRot) StartCoroutine(Correction());
}

engine::Routine EnforcedAntiRoll::Correction() {
  fixingRot = true;
  engine::CarController* car = playerCar.get();
  engine::Rigidbody* body = car ? car->rigidbody() : GetComponent<engine::Rigidbody>();
  float elapsed = 0;
  // Until the ray finds the ground: the flight time of a throw at this speed.
  float landing = body ? 2.0f * glm::length(body->velocity()) / kGravity : 0.0f;
  engine::Transform* t = transform();
  // The limit moves while the loop runs, as each ray hit replaces it. Without a body it starts at
  // 0 and the loop is skipped.
  while (elapsed < landing) {
    // Stops the car's own spin, which would otherwise add to the turn made below.
    if (body) body->setAngularVelocity({0, 0, 0});
    float wheelHeight = 0;
    if (car) {
      engine::WheelCollider* fl = car->FrontLeft.get();
      engine::WheelCollider* rl = car->RearLeft.get();
      if (fl && rl)
        wheelHeight = (std::fabs(fl->transform()->localPosition().y) + std::fabs(rl->transform()->localPosition().y)) *
                          0.5f +
                      fl->radius + fl->suspensionDistance;
    }
    const engine::Vector3 euler = t->eulerAngles();
    float pitch = euler.x, bank = euler.z;
    engine::RaycastHit hit;
    // The ray starts lower by the mean hub offset, wheel radius and suspension travel, so the
    // distance is measured from about the bottom of the wheels.
    if (engine::Physics::Raycast(t->position() - engine::Vector3(0, wheelHeight, 0), engine::Vec3::down, hit, 100.0f,
                                 groundLayer)) {
      landing = std::sqrt(2.0f * hit.distance / kGravity);  // free fall from that height
      engine::Vector3 flatForward = t->forward();
      flatForward.y = 0;
      // On level ground the angle is 90 and the pitch 0; on ground rising 10 degrees ahead it is
      // 100, giving -10.
      pitch = 90.0f - engine::Angle(hit.normal, flatForward);
      bank = engine::Angle(hit.normal, t->right()) - 90.0f;
    }
    // A hit at distance 0 makes landing 0, so the division is guarded. LerpAngle goes the short
    // way round: halfway from 350 to 10 is 0, not 180.
    const float p = landing > 0 ? elapsed / landing : 1.0f;
    const float x = LerpAngle(euler.x, pitch, p);
    const float z = LerpAngle(euler.z, bank, p);
    // At most p degrees a frame: gentle at first, never a snap.
    t->setRotation(engine::RotateTowards(t->rotation(), engine::Euler(x, euler.y, z), p));
    elapsed += engine::Time::deltaTime();
    co_await engine::waitEndOfFrame();
  }
  fixingRot = false;
  if (body) body->setAngularVelocity({0, 0, 0});
}

/*
 * Turns a roll request into a coroutine that overwrites the car's Euler angles once per frame.
 * DoBarrelRoll fixes the time per turn and the starting angles, then Roll takes each turn's range
 * from rollStart and turnEnd and interpolates through it. isDoingBarrelRoll spans the whole
 * routine and keeps a second request from replacing initialRotation, which the running roll still
 * reads. Without the Rigidbody that Start looks up, the speed counts as 0.
 */
#include "gameplay/BarrelRoller.h"

#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarCamera.h"

ENGINE_REGISTER_COMPONENT(BarrelRoller)

using engine::Mathf::FloatRemainder;
using engine::Mathf::Lerp;
using engine::Mathf::LerpAngle;

void BarrelRoller::reflect(engine::TypeBuilder<BarrelRoller>& t) {
  t.field("playerCam", &BarrelRoller::playerCam);
}

void BarrelRoller::Start() { thisRigidbody = GetComponent<engine::Rigidbody>(); }

void BarrelRoller::DoBarrelRoll(RollAxies axies, RollDirection diection, int32_t rollCount) {
  engine::Log::info("in bareel roolll");
  if (isDoingBarrelRoll) return;
  engine::Rigidbody* body = thisRigidbody.get();
  float speed = body ? glm::length(body->velocity()) : 0.0f;
  initialRotation = transform()->eulerAngles();
  // At 60 units per second, two turns get 60 / 30 / 2 = 1 second each. A standing car gets 0, so
  // Roll's frame loop never runs and the angles stay as they are.
  float duration = (speed / 30.0f) / static_cast<float>(rollCount);
  // Marked before the routine starts: a roll with no turns ends inside StartCoroutine and
  // must leave the roller idle, not rolling for ever.
  isDoingBarrelRoll = true;
  StartCoroutine(Roll(axies, diection, duration, rollCount));
}

float BarrelRoller::rollStart(RollAxies axis, RollDirection direction, float angle) {
  if (axis == RollAxies::Y) return angle;
  if (direction == RollDirection::Left && angle > 90) return 1;
  if (direction == RollDirection::Right && angle < 90) return 359;
  return angle;
}

float BarrelRoller::turnEnd(RollAxies axis, RollDirection direction, float start, int turn, int loops) {
  const float d = static_cast<float>(static_cast<int32_t>(direction));
  float amount = 0;
  // For X and Z the last turn covers just the rest of the circle: a Left start of 10 gives 350,
  // which with d = 1 ends at 360, while earlier turns go the full 360.
  if (direction == RollDirection::Left) amount = 360 - start;
  if (direction == RollDirection::Right) amount = (start - 360) + 360;
  const bool last = turn == loops - 1;
  if (axis == RollAxies::Y) return last ? amount + 2 * start : start + 360;
  return last ? start + d * amount : start + d * 360;
}

void BarrelRoller::setCameraHold(bool x, bool y) {
  if (engine::CarCamera* cam = playerCam.get()) {
    cam->isFixXRotation = x;
    cam->isFixYRotation = y;
  }
}

engine::Routine BarrelRoller::Roll(RollAxies axies, RollDirection direction, float duration, int loops) {
  engine::Transform* t = transform();
  for (int i = 0; i < loops; ++i) {
    // Read again for each turn, so a turn continues from the angle the one before it left.
    engine::Vector3 begin = t->eulerAngles();
    switch (axies) {
      case RollAxies::X:
        if (engine::CarCamera* cam = playerCam.get()) cam->isFixXRotation = true;
        break;
      case RollAxies::Y:
        if (engine::CarCamera* cam = playerCam.get()) cam->isFixYRotation = true;
        {
          std::ostringstream line;
          line << "startRotationY  " << begin.y;
          engine::Log::info(line.str());
        }
        break;
      case RollAxies::Z: break;
      default: continue;  // not an axis: this turn is skipped
    }
    // The axis value doubles as the index into the Euler vector.
    const int a = static_cast<int>(axies);
    const float start = rollStart(axies, direction, begin[a]);
    const float end = turnEnd(axies, direction, start, i, loops);

    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += engine::Time::deltaTime();
      const float p = elapsed / duration;  // Lerp clamps it to 1
      const float angle = FloatRemainder(Lerp(start, end, p), 360.0f);
      engine::Vector3 now = t->eulerAngles();
      switch (axies) {
        case RollAxies::X:
          // Heading and bank held at the request's values while the nose goes over.
          now = {angle, LerpAngle(now.y, initialRotation.y, 1), LerpAngle(now.z, initialRotation.z, 1)};
          break;
        case RollAxies::Y: now.y = angle; break;
        case RollAxies::Z: {
          // Pitch eases level and the heading back, a little more each frame.
          const float q = elapsed / (duration * static_cast<float>(loops));
          // elapsed restarts with each turn, so with two loops q climbs only to about 0.5 in each.
          now = {LerpAngle(now.x, 0, q), LerpAngle(now.y, initialRotation.y, q), angle};
          break;
        }
      }
      t->setEulerAngles(now);
      co_await engine::nextFrame();
    }
  }
  // Drops any spin the physics body holds, so it does not keep turning once the angles are no
  // longer set here.
  if (engine::Rigidbody* body = thisRigidbody.get()) body->setAngularVelocity({0, 0, 0});
  setCameraHold(false, false);
  isDoingBarrelRoll = false;
}

#include "autoplay/Pilot.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
constexpr float kBraking = 4.5f;       // m/s^2 the bot counts on to slow down before a slow stop
constexpr float kRespawnJump = 8.0f;   // metres in one frame: the car was put back somewhere
constexpr float kLostOffset = 20.0f;   // metres off the line: look for it on the whole route
constexpr float kStuckSpeed = 3.0f;    // km/h: below this, trying to drive, the car is stuck
constexpr float kStuckTime = 1.5f;     // seconds stuck before backing out
constexpr float kReverseTime = 1.5f;   // seconds of backing out
}  // namespace

void Pilot::relocate(const CarState& car) {
  if (route_.empty()) return;
  // Never ahead of where the car has been: a respawn puts it back, not forwards.
  const size_t reach = route_.stopAfter(best_) + 1;
  place_ = route_.locate(car.position, 0, reach);
  located_ = true;
  last_ = car.position;
  stuckFor_ = reverseFor_ = 0;
}

float Pilot::targetSpeed(float at) const {
  float best = 1e9f;
  const auto& stops = route_.stops();
  for (size_t j = route_.stopAfter(at); j < stops.size() && route_.distanceOf(j) - at < 250; ++j) {
    const float limit = route_.cornerSpeed(j);
    if (limit <= 0) continue;
    const float d = std::max(0.0f, route_.distanceOf(j) - at - 3.0f);
    const float v = limit / 3.6f;
    best = std::min(best, std::sqrt(v * v + 2 * kBraking * d) * 3.6f);
  }
  return best;
}

PilotCommand Pilot::drive(const CarState& car, float dt) {
  PilotCommand cmd;
  if (route_.empty()) return cmd;
  if (!located_ || glm::length(car.position - last_) > kRespawnJump) relocate(car);
  last_ = car.position;
  const size_t leg = place_.leg;
  place_ = route_.locate(car.position, leg > 0 ? leg - 1 : 0, leg + 3);
  if (place_.offset > kLostOffset) relocate(car);
  best_ = std::max(best_, place_.distance);

  const float v = car.speed;
  const float metres = std::fabs(v) / 3.6f;

  // Backing out of a spot where the car is stuck: reverse with the wheel the other way.
  if (reverseFor_ > 0) {
    reverseFor_ -= dt;
    cmd.brake = true;
    cmd.steer = reverseSteer_;
    return cmd;
  }

  // Steer for a point ahead on the line; past the end, straight on along the last leg.
  const float ahead = std::clamp(4.0f + 0.45f * metres, 6.0f, 22.0f);
  const float s = place_.distance + ahead;
  engine::Vector3 target;
  const auto& stops = route_.stops();
  if (s <= route_.length()) {
    target = route_.pointAt(s);
  } else {
    const engine::Vector3 a = stops[stops.size() - 2].position, b = stops.back().position;
    const engine::Vector3 dir = glm::length(b - a) > 1e-3f ? glm::normalize(b - a) : car.forward;
    target = b + dir * (s - route_.length());
  }
  const engine::Vector3 to = target - car.position;
  const float angle = std::atan2(glm::dot(to, car.right), glm::dot(to, car.forward));
  const float atSpeed = std::clamp(v / std::max(1.0f, car.maxSpeed), 0.0f, 1.0f);
  const float lock = (car.steerAngle + (car.highSpeedSteerAngle - car.steerAngle) * atSpeed) * 0.0174533f;
  const bool flying = !car.grounded || stops[place_.leg].airborne;
  cmd.steer = flying ? 0.0f : std::clamp(angle / std::max(lock, 0.02f), -1.0f, 1.0f);

  // Speed: what the stops ahead allow, less when the car points well away from the line.
  float wanted = targetSpeed(place_.distance);
  if (std::fabs(angle) > 1.0f) wanted = std::min(wanted, 35.0f);
  cmd.throttle = v < wanted - 1.0f;
  cmd.brake = car.grounded && v > wanted + 6.0f;
  const size_t from = route_.stopBefore(place_.distance);
  cmd.nitro = stops[from].nitro && car.grounded && std::fabs(angle) < 0.15f && v > 20.0f;

  // Stuck: trying to go and not moving.
  if (cmd.throttle && std::fabs(v) < kStuckSpeed && car.grounded)
    stuckFor_ += dt;
  else if (std::fabs(v) > 2 * kStuckSpeed)
    stuckFor_ = 0;
  if (stuckFor_ > kStuckTime) {
    stuckFor_ = 0;
    reverseFor_ = kReverseTime;
    reverseSteer_ = cmd.steer >= 0 ? -1.0f : 1.0f;
    ++reversals_;
  }
  return cmd;
}

}  // namespace autoplay

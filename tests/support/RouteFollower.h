#pragma once
// A plain test driver for the shipped levels: steers the car at a point of the level's route a
// little ahead of it, holds the route's speed (brakes for the slower points coming up) and
// keeps the wheel straight in the air. It is the measure of "a careful driver can win this";
// it knows nothing of a level beyond its route.
#include <algorithm>
#include <cmath>

#include "gameplay/LevelRoute.h"
#include "platform/core/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInputSource.h"

namespace testsupport {

class RouteFollower : public engine::CarInputSource {
 public:
  /// Follows `route`, never faster than `maxSpeed` km/h.
  explicit RouteFollower(const LevelRoute* route, float maxSpeed = 1000) : route_(route), maxSpeed_(maxSpeed) {}

  engine::CarInput readCarInput(const engine::CarController& car, float) override {
    engine::CarInput in;
    const auto& points = route_->Points;
    const engine::Vector3 pos = car.transform()->position();
    // Progress: the nearest of the next few points, never going back.
    size_t best = next_;
    float bestD = 1e9f;
    for (size_t i = next_; i < points.size() && i < next_ + 8; ++i) {
      float d = glm::length(route_->worldPosition(i) - pos);
      if (d < bestD) bestD = d, best = i;
    }
    next_ = best;
    // Put somewhere else (a respawn at a checkpoint): pick the route up at the nearest point.
    if (bestD > 30) {
      for (size_t i = 0; i < points.size(); ++i) {
        float d = glm::length(route_->worldPosition(i) - pos);
        if (d < bestD) bestD = d, next_ = i;
      }
    }
    const float speed = car.speed();  // km/h along the car's nose
    const float lookahead = std::clamp(std::fabs(speed) / 3.6f * 0.7f, 7.0f, 22.0f);
    size_t target = next_;
    while (target + 1 < points.size() && glm::length(route_->worldPosition(target) - pos) < lookahead) ++target;
    const engine::Vector3 to = route_->worldPosition(target) - pos;
    const engine::Vector3 fwd = car.transform()->forward();
    const engine::Vector3 up = car.transform()->up();
    // Signed angle from the nose to the target about the car's up axis.
    const engine::Vector3 flat = to - up * glm::dot(to, up);
    const float ahead = glm::dot(flat, fwd);
    const float side = glm::dot(flat, car.transform()->right());
    const float angle = std::atan2(side, ahead) * 57.2958f;
    in.steer = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    // The speed to hold: the lowest the next 60 m of route asks for, eased by braking distance.
    float want = maxSpeed_;
    bool airborne = points[std::min(next_, points.size() - 1)].Airborne;
    float along = 0;
    for (size_t i = next_; i < points.size() && along < 90; ++i) {
      if (i > next_) along += glm::length(route_->worldPosition(i) - route_->worldPosition(i - 1));
      float s = points[i].Speed > 0 ? points[i].Speed : 1000;
      // v^2 = s^2 + 2 a d, a = 6 m/s^2.
      float allowed = std::sqrt(s / 3.6f * s / 3.6f + 2 * 6.0f * std::max(0.0f, along - 5)) * 3.6f;
      want = std::min(want, allowed);
    }
    if (airborne) {
      in.steer = 0;
      in.throttle = 0.3f;
      return in;
    }
    if (speed < want - 2) in.throttle = 1;
    else if (speed > want + 6) in.brake = std::clamp((speed - want) / 20.0f, 0.3f, 1.0f);
    else in.throttle = 0.4f;
    return in;
  }

  size_t progress() const { return next_; }

 private:
  const LevelRoute* route_;
  float maxSpeed_;
  size_t next_ = 0;
};

}  // namespace testsupport

#pragma once
// The bot's driving: from the car's pose and speed and the route, the commands a driver would
// give for the next frame. It follows a point some way ahead on the line (further at speed),
// keeps to the speed the route asks for ahead (braking early enough for a slow corner or a
// jump), holds the wheel straight while the car flies, fires nitro where the route says, and
// backs out when the car is stuck against something.
#include <string>

#include "autoplay/Route.h"
#include "platform/math/Math.h"

namespace autoplay {

struct CarState {
  engine::Vector3 position{0};
  engine::Vector3 forward{0, 0, 1};
  engine::Vector3 right{1, 0, 0};
  engine::Vector3 up{0, 1, 0};
  float speed = 0;  // km/h along forward (negative reversing)
  bool grounded = true;
  float steerAngle = 32;           // degrees of lock at a standstill
  float highSpeedSteerAngle = 7;   // degrees at the top speed
  float maxSpeed = 180;            // km/h
};

struct PilotCommand {
  bool throttle = false, brake = false, nitro = false, handbrake = false;
  float steer = 0;  // -1 to 1
};

class Pilot {
 public:
  explicit Pilot(Route route) : route_(std::move(route)) {}

  const Route& route() const { return route_; }
  /// Metres along the route the car has got to (the furthest it reached).
  float progress() const { return best_; }
  /// The place of the car on the route as last seen.
  const RoutePlace& place() const { return place_; }
  /// Seconds the car has made no headway while trying to.
  float stuckSeconds() const { return stuckFor_; }
  /// Times the car had to back out.
  int reversals() const { return reversals_; }

  /// The commands for a frame of `dt` seconds of game time.
  PilotCommand drive(const CarState& car, float dt);
  /// The car was put somewhere else (a respawn): find it on the route again.
  void relocate(const CarState& car);

 private:
  float targetSpeed(float at) const;

  Route route_;
  RoutePlace place_;
  bool located_ = false;
  float best_ = 0;
  float stuckFor_ = 0, reverseFor_ = 0, reverseSteer_ = 0;
  int reversals_ = 0;
  engine::Vector3 last_{0};
};

}  // namespace autoplay

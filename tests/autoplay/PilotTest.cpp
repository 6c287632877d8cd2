// The bot's driving decisions for one frame: steering towards the line, braking early enough
// for a slow stop ahead, the wheel straight in the air, nitro where the route asks, backing out
// when stuck, and finding the car again after a respawn.
#include <gtest/gtest.h>

#include "autoplay/Pilot.h"

namespace {

using autoplay::CarState;
using autoplay::Pilot;
using autoplay::Route;
using autoplay::RouteStop;
using engine::Vector3;

Route straight(float speedAt100 = 0, bool nitroFrom0 = false) {
  return Route({RouteStop{{0, 0, 0}, 0, nitroFrom0}, RouteStop{{0, 0, 100}, speedAt100}, RouteStop{{0, 0, 300}}});
}

CarState car(Vector3 at, float kmh, Vector3 forward = {0, 0, 1}) {
  CarState c;
  c.position = at;
  c.forward = glm::normalize(forward);
  c.right = glm::cross(Vector3(0, 1, 0), c.forward);  // left-handed: up x forward is right
  c.speed = kmh;
  return c;
}

TEST(Pilot, SteersTowardsTheLineAheadOfTheCar) {
  struct Case {
    const char* what;
    Vector3 at;
    Vector3 facing;
    int sign;  // of the steering wanted
  } cases[] = {
      {"on the line", {0, 0, 10}, {0, 0, 1}, 0},
      {"left of the line", {-4, 0, 10}, {0, 0, 1}, 1},
      {"right of the line", {4, 0, 10}, {0, 0, 1}, -1},
      {"on the line, pointing right", {0, 0, 10}, {1, 0, 1}, -1},
  };
  for (const Case& c : cases) {
    Pilot p(straight());
    const autoplay::PilotCommand cmd = p.drive(car(c.at, 50, c.facing), 1.0f / 60);
    if (c.sign == 0) EXPECT_NEAR(cmd.steer, 0, 0.02) << c.what;
    if (c.sign > 0) EXPECT_GT(cmd.steer, 0.1f) << c.what;
    if (c.sign < 0) EXPECT_LT(cmd.steer, -0.1f) << c.what;
    EXPECT_TRUE(cmd.throttle) << c.what;
  }
}

TEST(Pilot, BrakesEarlyEnoughForASlowStopAheadAndDrivesOnWhenSlowEnough) {
  Pilot fast(straight(30));
  const autoplay::PilotCommand braking = fast.drive(car({0, 0, 20}, 120), 1.0f / 60);
  EXPECT_TRUE(braking.brake);
  EXPECT_FALSE(braking.throttle);
  Pilot slow(straight(30));
  EXPECT_TRUE(slow.drive(car({0, 0, 20}, 60), 1.0f / 60).throttle) << "60 km/h stops in time from 80 m";
  Pilot past(straight(30));
  EXPECT_TRUE(past.drive(car({0, 0, 110}, 120), 1.0f / 60).throttle) << "past the slow stop: flat out again";
}

TEST(Pilot, HoldsTheWheelStraightAndNeverBrakesInTheAir) {
  Pilot p(straight(30));
  CarState flying = car({-4, 5, 20}, 150);
  flying.grounded = false;
  const autoplay::PilotCommand cmd = p.drive(flying, 1.0f / 60);
  EXPECT_EQ(cmd.steer, 0);
  EXPECT_FALSE(cmd.brake);
}

TEST(Pilot, FiresNitroWhereTheRouteSaysOnlyWhenLinedUp) {
  Pilot lined(straight(0, true));
  EXPECT_TRUE(lined.drive(car({0, 0, 10}, 80), 1.0f / 60).nitro);
  Pilot askew(straight(0, true));
  EXPECT_FALSE(askew.drive(car({0, 0, 10}, 80, {1, 0, 1}), 1.0f / 60).nitro);
  Pilot none(straight(0, false));
  EXPECT_FALSE(none.drive(car({0, 0, 10}, 80), 1.0f / 60).nitro);
}

TEST(Pilot, BacksOutWithTheWheelTheOtherWayAfterBeingStuckForASecondAndAHalf) {
  Pilot p(straight());
  const CarState against = car({-3, 0, 10}, 0);  // left of the line, nose against something
  const float dt = 1.0f / 60;
  int framesUntilReverse = 0;
  autoplay::PilotCommand cmd;
  for (; framesUntilReverse < 300; ++framesUntilReverse) {
    cmd = p.drive(against, dt);
    if (cmd.brake) break;
  }
  EXPECT_NEAR(framesUntilReverse * dt, 1.5f, 0.05f);
  EXPECT_LT(cmd.steer, 0) << "it wanted to steer right, so it backs out steering left";
  EXPECT_EQ(p.reversals(), 1);
  // After the reversing time it drives forwards again.
  for (int i = 0; i < 100; ++i) cmd = p.drive(car({-3, 0, 8}, -5), dt);
  EXPECT_TRUE(cmd.throttle);
}

TEST(Pilot, FindsTheCarAgainAfterARespawnBehindItWithoutLosingItsBestProgress) {
  Pilot p(straight());
  for (float z = 0; z <= 200; z += 2) p.drive(car({0, 0, z}, 100), 1.0f / 60);
  EXPECT_NEAR(p.progress(), 200, 1);
  p.drive(car({0, 0, 60}, 0), 1.0f / 60);  // put back at a checkpoint
  EXPECT_NEAR(p.place().distance, 60, 1);
  EXPECT_NEAR(p.progress(), 200, 1);
}

}  // namespace

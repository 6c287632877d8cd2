// The air-time pitch correction on the real car body.
#include <gtest/gtest.h>

#include "support/CarTrackFixture.h"
#include "gameplay/EnforcedAntiRoll.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/WheelCollider.h"

namespace testsupport {
namespace {

using engine::Time;

// Each test starts with a freshly loaded track, and the correction component is added to the car
// afterwards with the settings that test needs.
class AntiRollTest : public CarTrack {
 protected:
  void SetUp() override { loadTrack(); }
  // Must follow loadTrack, since the component goes on the current car. Passing LayerMask::Nothing
  // as the ground layer leaves the correction with no ground to find below.
  EnforcedAntiRoll* fit(bool automatic, float airTime, int groundLayer) {
    auto* fix = car->AddComponent<EnforcedAntiRoll>();
    fix->fixAutomatically = automatic;
    fix->airTimeRequiredForActivation = airTime;
    fix->groundLayer = groundLayer;
    return fix;
  }
  bool anyWheelGrounded() const {
    for (auto* w : controller->allWheelColliders())
      if (w->isGrounded()) return true;
    return false;
  }
};

TEST_F(AntiRollTest, StartsOnlyWhenTheNoseIsMoreThanTenDegreesUpOrDown) {
  struct Case { float pitch; bool corrects; };
  // The limit is strict and works both ways: 10 and 350 are exactly ten degrees off level and do
  // not count, while 340 is twenty degrees the other way and does.
  for (Case c : {Case{5, false}, Case{10, false}, Case{20, true}, Case{340, true}, Case{350, false}}) {
    // Reloading gives each pitch a new car and a new component, so no air time or running
    // correction carries over.
    loadTrack();
    auto* fix = fit(true, 0.2f, engine::LayerMask::Nothing);
    coast(-300, 10, 50, {c.pitch, 0, 0});
    frames(30);
    EXPECT_GT(fix->airTime, 0.2f);
    EXPECT_FLOAT_EQ(fix->lastAirTime, fix->airTime);
    EXPECT_EQ(fix->fixingRot, c.corrects) << "pitch " << c.pitch << " reads " << car->transform()->eulerAngles().x;
  }
}

TEST_F(AntiRollTest, WaitsForTheAirTime) {
  auto* fix = fit(true, 0.5f, engine::LayerMask::Nothing);
  coast(-300, 10, 50, {30, 0, 0});
  frames(24);  // 0.4 s
  EXPECT_FALSE(fix->fixingRot);
  // Together with the 24 frames before, this makes 0.6 s in the air, past the required 0.5 s.
  frames(12);
  EXPECT_TRUE(fix->fixingRot);
}

TEST_F(AntiRollTest, WithoutGroundTheCorrectionHoldsTheAttitudeForTheThrowTimeOfItsSpeed) {
  auto* fix = fit(true, 0.1f, engine::LayerMask::Nothing);
  coast(-300, 20, 50, {20, 0, 0});
  // The hold is timed from the frame in which the correction is first seen running.
  ASSERT_TRUE(framesUntil([&] { return fix->fixingRot; }, 30));
  const double t0 = Time::time();
  body->setAngularVelocity({0, 0, 3});  // a spin the correction stops
  frames(30);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-3f);
  EXPECT_NEAR(car->transform()->eulerAngles().x, 20.0f, 0.5f) << "nothing below: pitch held";
  // The limit of 400 frames is about 6.7 s, well beyond the expected 4.08 s.
  ASSERT_TRUE(framesUntil([&] { return !fix->fixingRot; }, 400));
  // 2 x 20 / 9.81 = 4.08 s; the first frame runs two rounds (the start and its end of frame).
  EXPECT_NEAR(Time::time() - t0, 2.0 * 20.0 / 9.81, 0.04);
}

TEST_F(AntiRollTest, OverGroundItLevelsTowardsTheSlopeAndTouchdownEndsIt) {
  auto* fix = fit(true, 0.1f, engine::LayerMask::Everything);
  body->setPosition({0, 6, -300});
  body->setRotation(engine::Euler(25, 0, 0));
  body->setVelocity({0, 0, 20});
  body->setAngularVelocity({0, 0, 0});
  ASSERT_TRUE(framesUntil([&] { return fix->fixingRot; }, 60));
  // DeltaAngle turns the 0 to 360 reading into a signed angle, so 350 counts as -10 and the two
  // pitches can be compared by size.
  const float startPitch = engine::Mathf::DeltaAngle(0, car->transform()->eulerAngles().x);
  ASSERT_TRUE(framesUntil([&] { return anyWheelGrounded(); }, 300)) << "lands";
  const float landedPitch = engine::Mathf::DeltaAngle(0, car->transform()->eulerAngles().x);
  EXPECT_LT(std::fabs(landedPitch), std::fabs(startPitch)) << "eased towards the flat road";
  // The component needs a frame after the wheel contact to notice the touchdown.
  frames(1);
  EXPECT_FALSE(fix->fixingRot) << "touchdown ends the correction";
  EXPECT_FLOAT_EQ(fix->airTime, 0.0f);
  // airTime is back at zero by now, while lastAirTime keeps the length of the flight just ended.
  EXPECT_GT(fix->lastAirTime, 0.3f);
}

TEST_F(AntiRollTest, TheManualTriggerWorksOnlyWhenNotAutomatic) {
  auto* fix = fit(false, 0.1f, engine::LayerMask::Nothing);
  coast(-300, 10, 50, {5, 0, 0});
  frames(30);
  EXPECT_FALSE(fix->fixingRot) << "not automatic";
  // Skips the ten-degree limit and sets the flag within the call, with no frame in between.
  fix->FixRotation();
  EXPECT_TRUE(fix->fixingRot) << "a manual correction starts even at 5 degrees";

  fix->fixAutomatically = true;
  fix->FixRotation();
  // With automatic mode on, the call logs this message; a count of one also shows that the earlier
  // manual call did not.
  EXPECT_EQ(log.countExact("Fixing automatically"), 1);
}

}  // namespace
}  // namespace testsupport

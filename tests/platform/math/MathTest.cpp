/*
 * Checks the conventions that rotation code relies on: Euler angles in degrees read back in [0,
 * 360), roll before pitch before heading, and angle helpers that cross the 0/360 seam by the short
 * arc.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

using namespace engine;

namespace {

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 5, 2), Vector3(0, 270, 0), Vector3(80, 190, 359)}) {
    Vector3 back = EulerAngles(Euler(e));
    // Compares rotations, not angles, because different angle triples can describe the same turn.
    EXPECT_TRUE(Approximately(Euler(back), Euler(e), 1e-2f)) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  Vector3 e = EulerAngles(Euler(-10, 0, 0));
  EXPECT_NEAR(e.x, 350.0f, 1e-3f);
}

TEST(Math, RollIsAppliedFirstThenPitchThenHeading) {
  // Heading 90 turns forward to the right; with roll 90 first, right turns up before heading.
  EXPECT_TRUE(Approximately(Euler(0, 90, 0) * Vec3::forward, Vec3::right, 1e-5f));
  Vector3 r = Euler(0, 90, 90) * Vec3::right;
  EXPECT_TRUE(Approximately(r, Vec3::up, 1e-5f));
  Vector3 f = Euler(90, 90, 0) * Vec3::forward;  // pitch down, then heading does nothing to it
  EXPECT_TRUE(Approximately(f, Vec3::down, 1e-5f));
}

TEST(Math, AngleHelpersTakeTheShortWay) {
  // From 350 to 10 is +20, so half way is 350 + 10 = 360: the result is not wrapped. The reverse
  // gives 10 - 10 = 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  // A factor above 1 is clamped, so the result stops at the end value.
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  Quaternion q = RotateTowards(Identity(), Euler(0, 90, 0), 30);
  EXPECT_NEAR(Angle(Identity(), q), 30.0f, 1e-3f);
  EXPECT_TRUE(Approximately(Euler(0, 0, 0), Quaternion(-1, 0, 0, 0)));  // q and -q
}

}  // namespace

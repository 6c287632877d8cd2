/*
 * Checks the distance at which fog hides a surface, and the decision to skip a piece that rests on
 * it. The first test compares the reach with the fog formulas written out again here, just outside
 * and just inside it; the second varies distance, height and fog settings around one hidden piece.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/FogReach.h"

using namespace engine;

namespace {

using Mode = RenderSettingsValues::FogMode;

// The start is 40 in every fog made here. The formulas below use the density only in the
// exponential modes and the start and end only in the linear one.
RenderSettingsValues fog(Mode mode, float density, float end, Color colour = {0.09f, 0.12f, 0.24f, 1}) {
  RenderSettingsValues s;
  s.fog = true;
  s.fogMode = mode;
  s.fogDensity = density;
  s.fogStartDistance = 40;
  s.fogEndDistance = end;
  s.fogColor = colour;
  return s;
}

// The reach is where the surface's share of the colour, as the surface shader works it out,
// falls under half an 8-bit step; just inside it the share is still more.
TEST(FogReachTest, TheReachIsWhereTheSurfaceLeavesLessThanHalfAStep) {
  struct Case {
    const char* name;
    RenderSettingsValues settings;
    float (*share)(const RenderSettingsValues&, float d);
  } cases[] = {
      {"linear", fog(Mode::Linear, 0.004f, 380),
       [](const RenderSettingsValues& s, float d) {
         return std::clamp((s.fogEndDistance - d) / (s.fogEndDistance - s.fogStartDistance), 0.0f, 1.0f);
       }},
      {"exponential", fog(Mode::Exponential, 0.01f, 380),
       [](const RenderSettingsValues& s, float d) { return std::exp(-s.fogDensity * d); }},
      {"exponential squared", fog(Mode::ExponentialSquared, 0.004f, 380),
       [](const RenderSettingsValues& s, float d) { return std::exp(-(s.fogDensity * d) * (s.fogDensity * d)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float reach = FogReach::hiddenBeyond(c.settings);
    ASSERT_TRUE(std::isfinite(reach));
    // Half a step is 0.00196, or 1/510. With ln 510 = 6.23 the exponential fog gets there at 6.23
    // / 0.01 = 623, the squared one at 2.50 / 0.004 = 624.
    EXPECT_LT(c.share(c.settings, reach * 1.001f), 0.5f / 255);
    // Linear fog gets its own check, which also holds for a reach at the very end: one unit inside
    // 380 the share is 1/340, still above zero.
    if (c.settings.fogMode != Mode::Linear) EXPECT_GT(c.share(c.settings, reach * 0.98f), 0.5f / 255);
    else EXPECT_GT(c.share(c.settings, reach - 1), 0.0f);
  }
}

TEST(FogReachTest, HidesOnlyFarLowPiecesInAFogTheShoulderLeavesAlone) {
  const RenderSettingsValues night = fog(Mode::Linear, 0, 380);
  RenderSettingsValues none = night;
  none.fog = false;
  RenderSettingsValues clearing = fog(Mode::Exponential, 0, 380);  // a density of 0 never closes
  RenderSettingsValues bright = fog(Mode::Linear, 0, 380, {0.93f, 0.56f, 0.36f, 1});
  struct Case {
    const char* name;
    const RenderSettingsValues& settings;
    float nearest, height;
    bool hidden;
  } cases[] = {
      {"beyond the end, low", night, 400, 5, true},
      {"beyond the end, below the eye", night, 400, -30, true},
      {"within the end", night, 370, 5, false},
      {"beyond the end but standing above the sky's band", night, 400, 20, false},
      {"no fog", none, 5000, 0, false},
      {"a fog that never closes", clearing, 5000, 0, false},
      {"a fog colour above the shoulder", bright, 400, 5, false},
  };
  // Each row that expects false breaks one condition of the hidden rows, so a condition that is
  // dropped fails its own row.
  for (const Case& c : cases)
    EXPECT_EQ(FogReach::hides(c.settings, c.nearest, c.height), c.hidden) << c.name;
}

}  // namespace

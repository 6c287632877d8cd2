// The sky's gradient looked up from its ramp, as the GPU filters it, against the colour worked
// out directly: above and below the horizon, right at it, with and without fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/window/SkyRamp.h"

namespace {

using engine::SkyColours;
using engine::SkyRamp;
using engine::Vector3;
using engine::Vector4;

// Linear filtering with the edges clamped, as the sampler does.
Vector4 sample(const std::vector<uint8_t>& texels, float u) {
  float x = std::clamp(u * SkyRamp::kSize - 0.5f, 0.0f, SkyRamp::kSize - 1.0f);
  int i = static_cast<int>(std::floor(x));
  int j = std::min(i + 1, SkyRamp::kSize - 1);
  float t = x - static_cast<float>(i);
  Vector4 out;
  for (int k = 0; k < 4; ++k)
    out[k] = ((1 - t) * texels[static_cast<size_t>(i * 4 + k)] + t * texels[static_cast<size_t>(j * 4 + k)]) / 255.0f;
  return out;
}

TEST(SkyRampTest, TheRampGivesTheGradientAtEveryHeight) {
  SkyColours dusk;
  dusk.top = Vector3(0.35f, 0.25f, 0.45f);
  dusk.horizon = Vector3(0.95f, 0.55f, 0.35f);
  dusk.bottom = Vector3(0.2f, 0.15f, 0.15f);
  SkyColours foggy = dusk;
  foggy.fog = true;
  foggy.fogColor = Vector3(0.8f, 0.6f, 0.5f);
  for (const SkyColours& sky : {dusk, foggy}) {
    std::vector<uint8_t> ramp = SkyRamp::build(sky);
    ASSERT_EQ(ramp.size(), static_cast<size_t>(SkyRamp::kSize * 4));
    for (float y : {-1.0f, -0.5f, -0.1f, -0.01f, 0.0f, 0.002f, 0.01f, 0.05f, 0.12f, 0.3f, 0.7f, 1.0f}) {
      Vector4 want = SkyRamp::colourAt(sky, y), got = sample(ramp, SkyRamp::coordinate(y));
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], want[k], 3.0f / 255) << "height " << y << ", channel " << k << (sky.fog ? ", fog" : "");
    }
  }
}

TEST(SkyRampTest, FogTakesTheHorizonAndLeavesTheZenith) {
  SkyColours sky;
  sky.top = Vector3(0, 0, 1);
  sky.horizon = Vector3(0, 1, 0);
  sky.fog = true;
  sky.fogColor = Vector3(1, 0, 0);
  EXPECT_EQ(SkyRamp::colourAt(sky, 0.0f), Vector4(1, 0, 0, 0)) << "all fog at the horizon, no sun through it";
  EXPECT_EQ(SkyRamp::colourAt(sky, 1.0f), Vector4(0, 0, 1, 1));
  sky.fog = false;
  EXPECT_EQ(SkyRamp::colourAt(sky, 0.0f), Vector4(0, 1, 0, 1));
  EXPECT_LT(SkyRamp::coordinate(-0.01f), 0.5f);
  EXPECT_GT(SkyRamp::coordinate(0.01f), 0.5f);
}

}  // namespace

#include "platform/window/SkyRamp.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

Vector4 SkyRamp::colourAt(const SkyColours& sky, float y) {
  y = std::clamp(y, -1.0f, 1.0f);
  Vector3 colour = y >= 0 ? glm::mix(sky.horizon, sky.top, std::pow(y, 0.4f))
                          : glm::mix(sky.horizon, sky.bottom, std::pow(-y, 0.4f));
  // Fog hides the far edge of the ground, so the sky takes the fog's colour just above it.
  float clear = sky.fog ? smoothstep(0.0f, 0.12f, std::fabs(y)) : 1.0f;
  return Vector4(glm::mix(sky.fogColor, colour, clear), clear);
}

float SkyRamp::coordinate(float y) {
  float s = std::sqrt(std::fabs(std::clamp(y, -1.0f, 1.0f)));
  return 0.5f + 0.5f * (y < 0 ? -s : s);
}

std::vector<uint8_t> SkyRamp::build(const SkyColours& sky) {
  std::vector<uint8_t> texels(kSize * 4);
  for (int i = 0; i < kSize; ++i) {
    float s = 2 * ((static_cast<float>(i) + 0.5f) / kSize) - 1;  // the inverse of coordinate()
    Vector4 c = colourAt(sky, s < 0 ? -s * s : s * s);
    for (int k = 0; k < 4; ++k)
      texels[static_cast<size_t>(i * 4 + k)] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
  }
  return texels;
}

}  // namespace engine

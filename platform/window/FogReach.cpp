#include "platform/window/FogReach.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FogReach::hiddenBeyond(const RenderSettingsValues& s) {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  if (!s.fog) return kNever;
  // What is left of the surface's colour is under half of 1/255 beyond these distances.
  const float ln = std::log(510.0f);
  switch (s.fogMode) {
    case RenderSettingsValues::FogMode::Linear:
      // The surface's share is (end - d) / (end - start), clamped: none from the end on.
      return std::isfinite(s.fogEndDistance) ? std::max(s.fogEndDistance, 0.0f) : kNever;
    case RenderSettingsValues::FogMode::Exponential:
      return s.fogDensity > 0 ? ln / s.fogDensity : kNever;
    case RenderSettingsValues::FogMode::ExponentialSquared:
      return s.fogDensity > 0 ? std::sqrt(ln) / s.fogDensity : kNever;
  }
  return kNever;
}

bool FogReach::hides(const RenderSettingsValues& settings, float nearest, float heightAboveEye) {
  const Color& c = settings.fogColor;
  if (std::max({c.r, c.g, c.b}) > kShoulderStart) return false;
  float reach = hiddenBeyond(settings);
  return std::isfinite(reach) && nearest > reach && heightAboveEye < nearest * kLowElevation;
}

}  // namespace engine

/*
 * Computes the easing curves in closed form, without any state. Evaluate settles both ends first,
 * so the formulas see only t strictly between 0 and 1 and their rounding cannot show at the ends.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual overshoot of the back curves, about 10 %

float outBounce(float t) {
  // Four parabolic hops of shrinking height.
  constexpr float n = 7.5625f, d = 2.75f;
  // This hop reaches 1 at t = 1 / 2.75. Each later one is a parabola about its own midpoint, such
  // as 1.5 / 2.75 with a low of 0.75, and meets its neighbour at 1.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
    // Dips to about -0.1 near t = 0.42 before rising.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would halve the overshoot; the larger constant brings it
      // back to about 10 %.
      constexpr float s = kBack * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return 0.5f * u * u * ((s + 1) * u - s);
      }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    // Both halves give 0.5 at the middle, so the curve has no jump.
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - outBounce(1 - 2 * t)) : 0.5f * (1 + outBounce(2 * t - 1));
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      // At t = 1 the formula alone would give about 1.0005; the early return makes it exactly 1.
      return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
    }
  }
  return t;  // an unknown value from data: linear
}

}  // namespace engine

#pragma once
// Easing curves for tweens: each maps the elapsed fraction t in [0, 1] to the fraction of the
// way covered. OutQuad (fast start, gentle stop) is what a tween uses unless told otherwise.
// Back and elastic curves overshoot, so their value leaves [0, 1] on the way.
#include <cstdint>

#include "platform/core/EnumValues.h"

namespace engine {

enum class Ease : int32_t {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  InCubic = 4,
  OutCubic = 5,
  InOutCubic = 6,
  InSine = 7,
  OutSine = 8,
  InOutSine = 9,
  InBack = 10,
  OutBack = 11,
  InOutBack = 12,
  InBounce = 13,
  OutBounce = 14,
  InOutBounce = 15,
  OutElastic = 16,
};

/// The eased fraction for elapsed fraction `t` (clamped to [0, 1]); 0 at t = 0 and 1 at t = 1.
float Evaluate(Ease ease, float t);

template <>
struct EnumValues<Ease> : EnumValueList<Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::OutElastic> {};

}  // namespace engine

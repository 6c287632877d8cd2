#pragma once
// Sense of a stunt roll, used as a signed factor of each turn: Left turns the angle up (+360 a
// turn), Right turns it down (-360 a turn), Neutral does not turn it. Right is -1, not 2.
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class RollDirection : int32_t {
  Neutral = 0,
  Left = 1,
  Right = -1,
};

template <>
struct engine::EnumValues<RollDirection> : engine::EnumValueList<RollDirection::Neutral, RollDirection::Left, RollDirection::Right> {};

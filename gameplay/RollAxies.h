#pragma once
// Axis of a stunt roll: X flips nose over tail, Y spins flat, Z rolls about the direction of travel.
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class RollAxies : int32_t {
  X = 0,
  Y = 1,
  Z = 2,
};

template <>
struct engine::EnumValues<RollAxies> : engine::EnumValueList<RollAxies::X, RollAxies::Y, RollAxies::Z> {};

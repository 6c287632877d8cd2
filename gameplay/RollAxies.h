#pragma once
// Axis of a stunt roll: X flips nose over tail, Y spins flat, Z rolls about the direction of travel.
#include <cstdint>

enum class RollAxies : int32_t {
  X = 0,
  Y = 1,
  Z = 2,
};

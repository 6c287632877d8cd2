#pragma once
// The three game modes, stored as a 32-bit integer.
#include <cstdint>

enum class CurrentMode : int32_t {
  CareerMode = 0,
  FreeMode = 1,
  CarStuntMode = 2,
};

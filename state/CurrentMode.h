#pragma once
// The three game modes, stored as a 32-bit integer.
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class CurrentMode : int32_t {
  CareerMode = 0,
  FreeMode = 1,
  CarStuntMode = 2,
};

/// "CareerMode", "FreeMode", "CarStuntMode" (as analytics event names and log lines spell
/// them); "UnknownMode" for a value out of range.
const char* modeName(CurrentMode mode);

template <>
struct engine::EnumValues<CurrentMode> : engine::EnumValueList<CurrentMode::CareerMode, CurrentMode::FreeMode, CurrentMode::CarStuntMode> {};

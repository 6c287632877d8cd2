#pragma once
// How the scene's input manager lets the player get in and out of a car: `simple` while the
// key F is held, `touch` through the get-in and get-out buttons.
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class ControlMode : int32_t {
  simple = 1,
  touch = 2,
};

template <>
struct engine::EnumValues<ControlMode> : engine::EnumValueList<ControlMode::simple, ControlMode::touch> {};

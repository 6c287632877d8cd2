#pragma once
// Steps of the driver's boarding sequence (Idle to Sit) and of getting out (OutCar, CloseDoor).
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class PlayerCarStatus : int32_t {
  Idle = 0,
  OpenDoor = 1,
  inCar = 2,
  RollDoor = 3,
  Sit = 4,
  OutCar = 5,
  CloseDoor = 6,
};

template <>
struct engine::EnumValues<PlayerCarStatus> : engine::EnumValueList<PlayerCarStatus::Idle, PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar, PlayerCarStatus::RollDoor, PlayerCarStatus::Sit, PlayerCarStatus::OutCar, PlayerCarStatus::CloseDoor> {};

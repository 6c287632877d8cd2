#pragma once
// What a reward entry grants. Only the amount is paid out; the kind is authored data.
#include <cstdint>

#include "platform/core/EnumValues.h"

enum class RewardTypes : int32_t {
  Coins = 0,
  Other = 1,
};

template <>
struct engine::EnumValues<RewardTypes> : engine::EnumValueList<RewardTypes::Coins, RewardTypes::Other> {};

#pragma once
// What a reward entry grants. Only the amount is paid out; the kind is authored data.
#include <cstdint>

enum class RewardTypes : int32_t {
  Coins = 0,
  Other = 1,
};

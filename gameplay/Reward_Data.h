#pragma once
// One payout tier of a level. Tier k pays the amount of its entry k, so it needs at least k + 1
// entries. The time window (percent of the budget left) is authored data the payout ignores.
#include <cstdint>
#include <vector>

#include "gameplay/Reward_Info.h"
#include "platform/core/Reflection.h"

struct Reward_Data {
  static constexpr const char* kRecordName = "Reward_Data";
  int32_t MinTime = 0;  // 1..100
  int32_t MaxTime = 0;  // 1..100
  std::vector<Reward_Info> RewardInfo;

  static void reflect(engine::RecordBuilder<Reward_Data>& r) {
    r.field("MinTime", &Reward_Data::MinTime).field("MaxTime", &Reward_Data::MaxTime).field("RewardInfo", &Reward_Data::RewardInfo);
  }
};

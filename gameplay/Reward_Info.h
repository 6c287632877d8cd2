/*
 * Pairs a reward kind with an amount and registers both by name for reflection; an entry left at
 * its defaults is Coins with an amount of 0.
 */
#pragma once
// One reward entry of a payout tier.
#include <cstdint>

#include "gameplay/RewardTypes.h"
#include "platform/core/Reflection.h"

struct Reward_Info {
  static constexpr const char* kRecordName = "Reward_Info";
  RewardTypes RewardType = RewardTypes::Coins;
  int32_t RewardAmount = 0;  // coins

  static void reflect(engine::RecordBuilder<Reward_Info>& r) {
    r.field("RewardType", &Reward_Info::RewardType).field("RewardAmount", &Reward_Info::RewardAmount);
  }
};

/*
 * Defines the shared progress record, its saturating coin arithmetic and the field list that ties
 * members to JSON keys.
 */
#include "state/SaveData.h"

#include <algorithm>
#include <limits>

std::shared_ptr<SaveData> SaveData::Instance;

SaveData::SaveData(bool ads, int32_t levels, int32_t coins, std::vector<PlayerStats> players) {
  RemoveAds = ads;
  Level = levels;
  Coins = coins;
  Players = std::move(players);
}

void SaveData::AddCoins(int64_t amount) {
  // The sum is done in 64 bits and then clamped: 2,147,483,000 coins plus 1,000 gives
  // 2,147,483,647.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The amount is first held within one full range, so that the sum cannot overflow either.
  Coins = static_cast<int32_t>(std::clamp(int64_t{Coins} + std::clamp(amount, lo - hi, hi - lo), lo, hi));
}

// The digest text is built through this list too, so renaming or reordering a field changes the
// digest and existing saves no longer match.
void SaveData::reflect(engine::RecordBuilder<SaveData>& r) {
  r.field("RemoveAds", &SaveData::RemoveAds)
      .field("Level", &SaveData::Level)
      .field("CareerLevel", &SaveData::CareerLevel)
      .field("FreeLevel", &SaveData::FreeLevel)
      .field("CarStuntLevel", &SaveData::CarStuntLevel)
      .field("GTStuntLevel", &SaveData::GTStuntLevel)
      .field("Coins", &SaveData::Coins)
      .field("Players", &SaveData::Players)
      .field("hashOfSaveData", &SaveData::hashOfSaveData);
}

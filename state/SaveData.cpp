#include "state/SaveData.h"

std::shared_ptr<SaveData> SaveData::Instance;

SaveData::SaveData(bool ads, int32_t levels, int32_t coins, std::vector<PlayerStats> players) {
  RemoveAds = ads;
  Level = levels;
  Coins = coins;
  Players = std::move(players);
}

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

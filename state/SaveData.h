#pragma once
// The player's lasting progress, kept in memory as SaveData::Instance and stored by SaveLoad
// as "SavedGame.json". The members, in this order, are the keys of the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "state/PlayerStats.h"

class SaveData {
 public:
  static constexpr const char* kRecordName = "SaveData";

  bool RemoveAds = false;
  int32_t Level = 1;
  int32_t CareerLevel = 1;    // highest unlocked level of each mode
  int32_t FreeLevel = 1;
  int32_t CarStuntLevel = 1;
  int32_t GTStuntLevel = 1;
  int32_t Coins = 0;
  std::vector<PlayerStats> Players;  // in the order of the vehicle-selection list
  std::string hashOfSaveData;        // written by the last save: 64 lowercase hex digits

  /// The defaults above, with an empty car list.
  SaveData() = default;
  /// The defaults, then these four values; the per-mode levels stay 1 and the digest empty.
  /// This is the record whose text the digest is computed over.
  SaveData(bool ads, int32_t levels, int32_t coins, std::vector<PlayerStats> players);

  bool operator==(const SaveData&) const = default;

  /// Adds `amount` to the coin balance, held at the ends of its 32-bit range: a balance near the
  /// top that earns more stays at the top instead of wrapping round to a large debt.
  void AddCoins(int64_t amount);

  /// The record in use. Holders of the old record keep it alive when it is replaced.
  static std::shared_ptr<SaveData> Instance;

  static void reflect(engine::RecordBuilder<SaveData>& r);
};

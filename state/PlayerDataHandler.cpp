#include "state/PlayerDataHandler.h"

#include <algorithm>

#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace {

bool hasName(const std::vector<PlayerStats>& saved, const std::string& name) {
  return std::any_of(saved.begin(), saved.end(), [&](const PlayerStats& s) { return s.Name == name; });
}

bool hasName(const std::vector<PlayerValues>& configured, const std::string& name) {
  return std::any_of(configured.begin(), configured.end(), [&](const PlayerValues& p) { return p.Name == name; });
}

}  // namespace

std::vector<PlayerValues>& PlayerDataHandler::CheckSaveDataPlayers(std::vector<PlayerValues>& Players) {
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
  std::vector<PlayerStats> saved = SaveData::Instance->Players;

  if (saved.empty()) {
    for (const PlayerValues& car : Players) saved.push_back(PlayerStats{car.Name, car.Locked});
  } else if (Players.size() > saved.size()) {
    // New cars are appended in configured order; they line up only if they were added at the end.
    for (const PlayerValues& car : Players)
      if (!hasName(saved, car.Name)) saved.push_back(PlayerStats{car.Name, car.Locked});
  } else if (Players.size() < saved.size()) {
    std::erase_if(saved, [&](const PlayerStats& s) { return !hasName(Players, s.Name); });
  }
  // Same count: left as it is, even when the names differ.

  SaveData::Instance->Players = saved;
  SaveLoad::SaveProgress();

  // Vehicle selection unlocks by position, so only entries whose names line up are copied.
  size_t common = std::min(Players.size(), saved.size());
  for (size_t i = 0; i < common; ++i)
    if (Players[i].Name == saved[i].Name) Players[i].Locked = saved[i].Lock;
  return Players;
}

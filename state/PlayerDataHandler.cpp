#include "state/PlayerDataHandler.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace {

const PlayerStats* savedEntry(const std::vector<PlayerStats>& saved, const std::string& name) {
  auto it = std::find_if(saved.begin(), saved.end(), [&](const PlayerStats& s) { return s.Name == name; });
  return it == saved.end() ? nullptr : &*it;
}

bool hasName(const std::vector<PlayerValues>& configured, const std::string& name) {
  return std::any_of(configured.begin(), configured.end(), [&](const PlayerValues& p) { return p.Name == name; });
}

}  // namespace

std::vector<PlayerValues>& PlayerDataHandler::CheckSaveDataPlayers(std::vector<PlayerValues>& Players) {
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
  const std::vector<PlayerStats>& before = SaveData::Instance->Players;

  // Vehicle selection unlocks a car by its position in this list, so the list is rebuilt in the
  // configured order and each car's saved lock found by its name. Matching by position instead
  // gave a bought car's lock to another car whenever the list changed other than at its end (a
  // car renamed, removed or moved, or a save from another build), and the purchase was lost at
  // the next start.
  std::vector<PlayerStats> saved;
  for (const PlayerValues& car : Players) {
    const PlayerStats* entry = savedEntry(before, car.Name);
    saved.push_back(PlayerStats{car.Name, entry ? entry->Lock : car.Locked});
  }
  for (const PlayerStats& s : before)
    if (!hasName(Players, s.Name))
      engine::Log::info("Saved car '" + s.Name + "' is not among the cars of vehicle selection; it is dropped");

  SaveData::Instance->Players = saved;
  SaveLoad::SaveProgress();

  for (size_t i = 0; i < Players.size(); ++i) Players[i].Locked = saved[i].Lock;
  return Players;
}

#pragma once
// Brings the saved list of cars into line with the cars the vehicle-selection screen is
// configured with, and copies the saved lock state back into those cars.
#include <vector>

#include "state/PlayerValues.h"

class PlayerDataHandler {
 public:
  /// Makes SaveData::Instance->Players one entry per car of `Players`, in its order, each with
  /// the saved lock of the entry of that name (the car's configured lock when none), drops saved
  /// cars that are not configured, saves, and sets each car's Locked from its entry.
  /// Returns `Players` itself.
  std::vector<PlayerValues>& CheckSaveDataPlayers(std::vector<PlayerValues>& Players);
};

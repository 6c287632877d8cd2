#pragma once
// Brings the saved list of cars into line with the cars the vehicle-selection screen is
// configured with, and copies the saved lock state back into those cars.
#include <vector>

#include "state/PlayerValues.h"

class PlayerDataHandler {
 public:
  /// Reconciles SaveData::Instance->Players with `Players` by name, saves, then sets each
  /// car's Locked from the saved entry at the same position when the names there agree.
  /// Returns `Players` itself.
  std::vector<PlayerValues>& CheckSaveDataPlayers(std::vector<PlayerValues>& Players);
};

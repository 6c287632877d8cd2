#pragma once
// One car in the saved progress: its name as configured in vehicle selection and whether it
// is still locked.
#include <string>

#include "platform/core/Reflection.h"

struct PlayerStats {
  static constexpr const char* kRecordName = "PlayerStats";

  std::string Name;
  bool Lock = true;  // true until the player unlocks the car

  bool operator==(const PlayerStats&) const = default;

  static void reflect(engine::RecordBuilder<PlayerStats>& r) {
    r.field("Name", &PlayerStats::Name).field("Lock", &PlayerStats::Lock);
  }
};

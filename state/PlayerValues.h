#pragma once
// One selectable car of the vehicle-selection screen, filled in the scene.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct PlayerValues {
  static constexpr const char* kRecordName = "PlayerValues";

  std::string Name;  // matched against the saved list of cars
  engine::Ref<engine::GameObject> PlayerObject;  // the car shown in the scene
  int32_t Speed = 0;     // ratings shown on the bars, 0..100
  int32_t Handling = 0;
  int32_t Grip = 0;
  int32_t Torque = 0;
  bool Locked = false;   // true while the car has not been bought
  int32_t CoinsPrice = 0;

  static void reflect(engine::RecordBuilder<PlayerValues>& r) {
    r.field("Name", &PlayerValues::Name)
        .field("PlayerObject", &PlayerValues::PlayerObject)
        .field("Speed", &PlayerValues::Speed)
        .field("Handling", &PlayerValues::Handling)
        .field("Grip", &PlayerValues::Grip)
        .field("Torque", &PlayerValues::Torque)
        .field("Locked", &PlayerValues::Locked)
        .field("CoinsPrice", &PlayerValues::CoinsPrice);
  }
};

#pragma once
// One car model of an end cut-scene: its copy of the car, the paint variants (indexed by
// GameManager.CurrentMat), the body that wears the paint, and the drivers that sit in it.
#include <memory>
#include <vector>

#include "gameplay/CharacterValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

struct CarValues {
  static constexpr const char* kRecordName = "CarValues";
  engine::Ref<engine::GameObject> PlayerObject;
  std::vector<engine::Ref<engine::GameObject>> Wheels;  // not read
  std::vector<std::shared_ptr<engine::Material>> Mats;
  engine::Ref<engine::GameObject> BodyObj;
  std::vector<CharacterValues> PlayerCharacters;  // may be empty

  static void reflect(engine::RecordBuilder<CarValues>& r) {
    r.field("PlayerObject", &CarValues::PlayerObject)
        .field("Wheels", &CarValues::Wheels)
        .field("Mats", &CarValues::Mats)
        .field("BodyObj", &CarValues::BodyObj)
        .field("PlayerCharacters", &CarValues::PlayerCharacters);
  }
};

#pragma once
// One driver model of an end cut-scene car: the driver object, its outfit variants and the
// object whose renderer wears the outfit.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

struct CharacterValues {
  static constexpr const char* kRecordName = "CharacterValues";
  engine::Ref<engine::GameObject> PlayerCharacter;
  std::vector<std::shared_ptr<engine::Material>> Char_Mats;
  engine::Ref<engine::GameObject> Char_BodyObj;

  static void reflect(engine::RecordBuilder<CharacterValues>& r) {
    r.field("PlayerCharacter", &CharacterValues::PlayerCharacter)
        .field("Char_Mats", &CharacterValues::Char_Mats)
        .field("Char_BodyObj", &CharacterValues::Char_BodyObj);
  }
};

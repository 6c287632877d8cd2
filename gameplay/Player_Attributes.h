#pragma once
// One car model of the gameplay scene. Set-up only activates PlayerObject; the controls
// switches, paints and body are authored data the level set-up leaves alone.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"

struct Player_Attributes {
  static constexpr const char* kRecordName = "Player_Attributes";
  engine::Ref<engine::GameObject> PlayerObject;  // the drivable car
  bool UseControlsCanvas = false;
  engine::Ref<engine::CanvasGroup> ControlsCanvas;
  bool UseControlsObject = false;
  engine::Ref<engine::GameObject> ControlsObject;
  std::vector<std::shared_ptr<engine::Material>> Mats;
  engine::Ref<engine::GameObject> BodyObj;

  static void reflect(engine::RecordBuilder<Player_Attributes>& r) {
    r.field("PlayerObject", &Player_Attributes::PlayerObject)
        .field("UseControlsCanvas", &Player_Attributes::UseControlsCanvas)
        .field("ControlsCanvas", &Player_Attributes::ControlsCanvas)
        .field("UseControlsObject", &Player_Attributes::UseControlsObject)
        .field("ControlsObject", &Player_Attributes::ControlsObject)
        .field("Mats", &Player_Attributes::Mats)
        .field("BodyObj", &Player_Attributes::BodyObj);
  }
};

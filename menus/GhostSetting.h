#pragma once
// The settings' switch for racing the ghost of the best run: a button whose label says
// "GHOST CAR: ON" or "GHOST CAR: OFF"; pressing it flips the preference the gameplay reads.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Text.h"

class GhostSetting : public engine::Component {
  ENGINE_COMPONENT(GhostSetting, engine::Component)
 public:
  engine::Ref<engine::Text> Label;

  void Toggle();
  void OnEnable() override;
  static void reflect(engine::TypeBuilder<GhostSetting>& t);

 private:
  void show();
};

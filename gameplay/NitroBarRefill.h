#pragma once
// The nitro bar of the HUD: every frame its fill shows the tank of the car set in Player.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace engine {
class Image;
}

class NitroBarRefill : public engine::Component {
  ENGINE_COMPONENT(NitroBarRefill, engine::Component)
 public:
  engine::Ref<engine::GameObject> Player;  // the car's root; set by the driver's boarding
  engine::Ref<engine::Image> nosBar;

  void Update() override;

  static void reflect(engine::TypeBuilder<NitroBarRefill>& t);
};

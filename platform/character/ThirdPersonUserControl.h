#pragma once
// Feeds the player's walking input to the ThirdPersonCharacter on the same object: the
// "Horizontal" and "Vertical" axes (keys, gamepad stick, on-screen stick) taken relative to
// the main camera's view, flattened, so pushing forward walks away from the camera. Without a
// main camera the axes are world directions (forward is +Z).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class TypeBuilder;
class ThirdPersonCharacter;

class ThirdPersonUserControl : public Component {
  ENGINE_COMPONENT(ThirdPersonUserControl, Component)
 public:
  static void reflect(TypeBuilder<ThirdPersonUserControl>& t);

  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Ref<ThirdPersonCharacter> character_;
};

}  // namespace engine

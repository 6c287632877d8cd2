#pragma once
// The keys of the HUD's buttons while driving: the camera action changes the car camera's view,
// the pause action pauses the level and the get-in action gets out of the car or back in, with
// whatever keys or pad buttons the player bound to them. The back key (Escape, the pad's Start, Back and B) pauses through the HUD's back button
// already, so it is not handled twice here. On the object tagged "GameController".
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class DrivingHotkeys : public engine::Component {
  ENGINE_COMPONENT(DrivingHotkeys, engine::Component)
 public:
  void Update() override;
  static void reflect(engine::TypeBuilder<DrivingHotkeys>& t);
};

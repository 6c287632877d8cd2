#pragma once
// The walking controls' hint ("Walk to the car's door"): shown while the player walks the
// driver, hidden while the driver gets into the car or out of it, and while the driver stands at
// the door with the get-in prompt up. On the hint's text.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

class DriveVehicle;

class WalkingHint : public engine::Component {
  ENGINE_COMPONENT(WalkingHint, engine::Component)
 public:
  void LateUpdate() override;
  static void reflect(engine::TypeBuilder<WalkingHint>& t);

 private:
  engine::Ref<DriveVehicle> driver_;  // the walking driver, found once it is shown
};

#pragma once
// The car's traffic-driver record, as far as this game uses it: who has the car. The driver who
// gets out leaves it empty with the engine running (`kEmpty`): the car shows its door-handle
// zone again, so the driver can walk back and board it, and `onEmpty` runs (the scene hides the
// driving controls, without which the car takes no input, and shows the walking ones). Seated
// again, the driver gives it back to the player (`kDriven`) and `onDriven` runs.
#include <cstdint>

#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class AIVehicle : public engine::Component {
  ENGINE_COMPONENT(AIVehicle, engine::Component)
 public:
  static constexpr int32_t kDriven = 0;  // the player drives it
  static constexpr int32_t kEmpty = 1;   // no one in it, engine on

  int32_t vehicleStatus = kDriven;
  engine::CallList onEmpty;   // run when the car becomes empty
  engine::CallList onDriven;  // run when a driver takes it back

  /// Sets the status; a change to kEmpty shows the door zone and runs onEmpty, a change to
  /// kDriven runs onDriven. Setting the status it already has does nothing.
  void SetVehicleStatus(int32_t status);

  static void reflect(engine::TypeBuilder<AIVehicle>& t);
};

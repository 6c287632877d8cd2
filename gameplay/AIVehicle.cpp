/*
 * Turns a change of vehicleStatus into the scene calls bound to the new state.
 */
#include "gameplay/AIVehicle.h"

#include "gameplay/CarComponents.h"
#include "platform/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(AIVehicle)

void AIVehicle::reflect(engine::TypeBuilder<AIVehicle>& t) {
  t.field("vehicleStatus", &AIVehicle::vehicleStatus)
      .field("onEmpty", &AIVehicle::onEmpty)
      .field("onDriven", &AIVehicle::onDriven)
      .method("SetVehicleStatus", &AIVehicle::SetVehicleStatus);
}

void AIVehicle::SetVehicleStatus(int32_t status) {
  if (status == vehicleStatus) return;
  // Stored before the calls run, so a call that asks for the same status again returns at the
  // check above instead of recursing.
  vehicleStatus = status;
  if (status == kEmpty) {
    // Boarding hid the zone; an empty car can be boarded again.
    if (auto* seat = GetComponent<CarComponents>())
      if (engine::GameObject* zone = seat->sitZone.get()) zone->SetActive(true);
    onEmpty.Invoke();
  } else if (status == kDriven) {
    onDriven.Invoke();
  }
}

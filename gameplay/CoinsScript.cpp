/*
 * Waits one second, then stores the active player vehicle's object and transform in two
 * references. The lookup runs once, so a vehicle that becomes active later is not picked up.
 */
#include "gameplay/CoinsScript.h"

#include "platform/core/Transform.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleRegistry.h"

ENGINE_REGISTER_COMPONENT(CoinsScript)

void CoinsScript::reflect(engine::TypeBuilder<CoinsScript>& t) {
  t.field("PlayerPosition", &CoinsScript::PlayerPosition)
      .field("playerObj", &CoinsScript::playerObj)
      .field("dist", &CoinsScript::dist);
}

void CoinsScript::Start() { StartCoroutine(Settle()); }

engine::Routine CoinsScript::Settle() {
  co_await engine::waitSeconds(1.0f);
  // With no active vehicle at that moment, both references are left untouched.
  if (engine::CarController* car = engine::VehicleRegistry::Instance().activePlayerVehicle()) {
    playerObj = car->gameObject();
    PlayerPosition = car->transform();
  }
}

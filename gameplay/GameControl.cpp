/*
 * Keeps a shared driving request and a countdown that spaces out presses. A taken press writes the
 * request and starts the countdown; Update runs it down to 0, when the next press counts.
 */
#include "gameplay/GameControl.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

ENGINE_REGISTER_COMPONENT(GameControl)

engine::Ref<GameControl> GameControl::manager;
bool GameControl::driving = true;

namespace {
constexpr float kPressInterval = 3.0f;  // seconds of game time between two presses taken
}

void GameControl::reflect(engine::TypeBuilder<GameControl>& t) {
  t.field("controlMode", &GameControl::controlMode)
      .field("getInVehicle", &GameControl::getInVehicle)
      .field("drivingTimer", &GameControl::drivingTimer)
      .method("GetInVehicle", &GameControl::GetInVehicle)
      .method("GetOutVehicle", &GameControl::GetOutVehicle);
}

void GameControl::Awake() {
  manager = this;
  // The flag is static and outlives a scene, so an earlier get-out would otherwise carry over.
  driving = true;
}

void GameControl::GetInVehicle() {
  if (drivingTimer != 0) return;
  driving = true;
  drivingTimer = kPressInterval;
}

void GameControl::GetOutVehicle() {
  if (drivingTimer != 0) return;
  driving = false;
  drivingTimer = kPressInterval;
}

// MoveTowards stops at exactly 0, which the tests above rely on; plain subtraction could pass 0
// and block later presses.
void GameControl::Update() { drivingTimer = engine::Mathf::MoveTowards(drivingTimer, 0.0f, engine::Time::deltaTime()); }

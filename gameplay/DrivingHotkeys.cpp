#include "gameplay/DrivingHotkeys.h"

#include "gameplay/GameControl.h"
#include "gameplay/_GameController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

ENGINE_REGISTER_COMPONENT(DrivingHotkeys)

namespace {

bool isBackKey(engine::KeyCode k) { return k == engine::KeyCode::Escape; }
bool isBackButton(engine::GamepadButton b) {
  return b == engine::GamepadButton::Start || b == engine::GamepadButton::Back || b == engine::GamepadButton::B;
}

// The action's keys and button went down this frame, leaving out the back key's.
bool pressedBesidesBack(engine::ControlAction action) {
  const engine::ActionBinding& b = engine::Input::get().controlBindings().of(action);
  for (engine::KeyCode k : b.keys)
    if (k != engine::KeyCode::None && !isBackKey(k) && engine::Input::GetKeyboardKeyDown(k)) return true;
  return b.pad.bound && !isBackButton(b.pad.button) && engine::Input::GetPadButtonDown(b.pad.button);
}

bool shown(const engine::Ref<engine::GameObject>& o) {
  const engine::GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

}  // namespace

void DrivingHotkeys::reflect(engine::TypeBuilder<DrivingHotkeys>&) {}

void DrivingHotkeys::Update() {
  _GameController* level = GetComponent<_GameController>();
  if (!level || !shown(level->Game_Elements.Hud) || shown(level->Game_Elements.PauseMenu)) return;
  if (pressedBesidesBack(engine::ControlAction::Camera)) level->ChangeCarCam();
  if (pressedBesidesBack(engine::ControlAction::Pause) && engine::Time::timeScale() > 0) level->PauseGame();
  // The get-in key is the get-out and get-in buttons' key: in the car it asks to get out, on foot
  // to get in (as the touch buttons do; in simple mode the driver reads the key itself).
  if (GameControl* control = GameControl::manager.get();
      control && control->controlMode == ControlMode::touch && pressedBesidesBack(engine::ControlAction::GetIn)) {
    if (GameControl::driving) control->GetOutVehicle();
    else control->GetInVehicle();
  }
}

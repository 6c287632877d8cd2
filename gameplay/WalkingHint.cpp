#include "gameplay/WalkingHint.h"

#include "gameplay/DriveVehicle.h"
#include "gameplay/GameControl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(WalkingHint)

void WalkingHint::reflect(engine::TypeBuilder<WalkingHint>&) {}

void WalkingHint::LateUpdate() {
  DriveVehicle* driver = driver_.get();
  if (!driver || !driver->gameObject()->activeInHierarchy()) {
    driver = engine::GameObject::FindObjectOfType<DriveVehicle>();  // the chosen driver, the only one shown
    driver_ = engine::Ref<DriveVehicle>(driver);
  }
  // At the door the get-in prompt says what to do; "Walk to the car's door" beside it would not.
  const GameControl* control = GameControl::manager.get();
  const engine::GameObject* prompt = control ? control->getInVehicle.get() : nullptr;
  const bool atTheDoor = prompt && prompt->activeInHierarchy();
  if (auto* text = GetComponent<engine::Text>()) text->setEnabled(!(driver && driver->gettingOnCar) && !atTheDoor);
}

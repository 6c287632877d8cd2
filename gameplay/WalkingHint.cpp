#include "gameplay/WalkingHint.h"

#include "gameplay/DriveVehicle.h"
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
  if (auto* text = GetComponent<engine::Text>()) text->setEnabled(!(driver && driver->gettingOnCar));
}

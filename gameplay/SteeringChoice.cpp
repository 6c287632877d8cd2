/*
 * Reads the steering choice from the game state and puts it on the car's controller and the
 * steering buttons in one pass. Nothing watches the choice, so a change takes effect at the next
 * call.
 */
#include "gameplay/SteeringChoice.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/TouchControlButton.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"

namespace SteeringChoice {

void apply(engine::GameObject* car, engine::GameObject* controls) {
  const bool buttons = GameManager::Instance().isLeftRightControlls;
  if (auto* controller = car ? car->GetComponent<engine::CarController>() : nullptr)
    controller->mobileSteering = buttons ? engine::SteeringMode::Buttons : engine::SteeringMode::Tilt;
  if (!controls) return;
  std::vector<engine::GameObject*> objects;
  controls->collectSubtree(objects, true);
  for (engine::GameObject* o : objects) {
    auto* b = o->GetComponent<engine::TouchControlButton>();
    // Other touch controls under the same root keep their state; only these two follow the choice.
    if (b && (b->control == engine::TouchControl::SteerLeft || b->control == engine::TouchControl::SteerRight))
      o->SetActive(buttons);
  }
}

}  // namespace SteeringChoice

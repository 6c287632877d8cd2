/*
 * Finds the car and the text once at start, then rewrites the text every frame, doing nothing
 * while either is missing.
 */
#include "gameplay/SpeedIndicator.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

ENGINE_REGISTER_COMPONENT(SpeedIndicator)

void SpeedIndicator::Start() {
  carController = GetComponentInParent<engine::CarController>();
  textComponent = GetComponent<engine::Text>();
}

std::string SpeedIndicator::format(float speed) {
  // The cut goes towards zero on both sides: -0.5 gives -0.75 and reads 0.
  return std::to_string(static_cast<int>(speed * 1.5f)) + "\nKmph";  // truncated toward zero
}

void SpeedIndicator::Update() {
  engine::CarController* car = carController.get();
  engine::Text* text = textComponent.get();
  if (!car || !text) return;
  text->text = format(car->speed());
}

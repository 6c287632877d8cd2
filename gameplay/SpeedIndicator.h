#pragma once
// A speed read-out inside the car's hierarchy: the car's speed times 1.5, as a whole number,
// with "Kmph" on the line below.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace engine {
class CarController;
class Text;
}  // namespace engine

class SpeedIndicator : public engine::Component {
  ENGINE_COMPONENT(SpeedIndicator, engine::Component)
 public:
  engine::Ref<engine::CarController> carController;  // found in the parents at start
  engine::Ref<engine::Text> textComponent;           // the text on this object

  void Start() override;
  void Update() override;

  /// The text for a speed: "68\nKmph" for 45.7.
  static std::string format(float speed);
};

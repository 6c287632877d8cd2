#pragma once
// Remembers the player's car one second after it starts (the car is placed by then).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class CoinsScript : public engine::Component {
  ENGINE_COMPONENT(CoinsScript, engine::Component)
 public:
  engine::Ref<engine::Transform> PlayerPosition;
  engine::Ref<engine::GameObject> playerObj;
  float dist = 0;  // not read

  void Start() override;

  static void reflect(engine::TypeBuilder<CoinsScript>& t);

 private:
  engine::Routine Settle();
};

#pragma once
// A finish-point trigger: when the player's car enters, shows its effect, lets the vehicle
// camera stop following the car and reports the objective. Anything else is ignored.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class Finish : public engine::Component {
  ENGINE_COMPONENT(Finish, engine::Component)
 public:
  engine::Ref<engine::GameObject> Particle;  // optional arrival effect

  void OnTriggerEnter(engine::Collider* other) override;
  static void reflect(engine::TypeBuilder<Finish>& t);
};

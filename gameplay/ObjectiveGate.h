#pragma once
// A finish point along the way (a gate of a route with several objectives): reports an
// objective when the player's car passes and shows its effect. Unlike the level's last finish
// (Finish), it leaves the vehicle camera on the car, since the drive goes on.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
}

class ObjectiveGate : public engine::Component {
  ENGINE_COMPONENT(ObjectiveGate, engine::Component)
 public:
  engine::Ref<engine::GameObject> Particle;  // optional: the effect shown when the car passes

  void OnTriggerEnter(engine::Collider* other) override;

  static void reflect(engine::TypeBuilder<ObjectiveGate>& t);
};

#pragma once
// Orbits its object around a target's position about the world up axis at a steady rate.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class RotateArounder : public engine::Component {
  ENGINE_COMPONENT(RotateArounder, engine::Component)
 public:
  engine::Ref<engine::GameObject> target;
  float speed = 0;  // degrees per second

  void Update() override;

  static void reflect(engine::TypeBuilder<RotateArounder>& t);
};

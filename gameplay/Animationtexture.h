#pragma once
// Scrolls the main texture of its object's first material at a steady rate (conveyor belts,
// flowing water). The offset keeps growing; the texture wraps it.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/math/Math.h"

class Animationtexture : public engine::Component {
  ENGINE_COMPONENT(Animationtexture, engine::Component)
 public:
  engine::Vector2 Animationspeed{-0.5f, 0.0f};  // texture offset change per second
  engine::Vector2 uvOffset{0.0f, 0.0f};         // working offset

  void LateUpdate() override;

  static void reflect(engine::TypeBuilder<Animationtexture>& t);
};

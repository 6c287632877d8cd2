#pragma once
// On the walking driver: a kill zone (tag "GameOver") ends the level at once, without using
// a chance.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class CharacterTrigger : public engine::Component {
  ENGINE_COMPONENT(CharacterTrigger, engine::Component)
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

#pragma once
// Runs a call list wired in the scene when the player's car enters this trigger: level content
// that reacts to the car driving past a place (a tutorial tip confirmed by driving on).
// Anything that is not the player's car is ignored.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace engine {
class Collider;
}

class PlayerTriggerEvent : public engine::Component {
  ENGINE_COMPONENT(PlayerTriggerEvent, engine::Component)
 public:
  engine::CallList onPlayerEnter;

  void OnTriggerEnter(engine::Collider* other) override;

  static void reflect(engine::TypeBuilder<PlayerTriggerEvent>& t);
};

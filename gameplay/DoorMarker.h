#pragma once
// A marker that floats over the door handle of the player's car while the chosen driver walks
// to it, so a new player sees where to go; it hides once the boarding starts or when no driver
// is on foot. It sits on its own object in the gameplay scene and moves `marker` (its shown
// part) above the handle of the car that GamePlayController names.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class GamePlayController;

class DoorMarker : public engine::Component {
  ENGINE_COMPONENT(DoorMarker, engine::Component)
 public:
  engine::Ref<engine::GameObject> marker;  // the shown part; hidden while there is nothing to point at
  float height = 1.6f;    // metres above the door handle
  float bobHeight = 0.15f;  // metres up and down
  float bobSpeed = 3.0f;    // radians per second of game time

  void Update() override;
  static void reflect(engine::TypeBuilder<DoorMarker>& t);

 private:
  // Found once: a search of the whole scene every frame cost more than the rest of the frame.
  engine::Ref<GamePlayController> controller_;
};

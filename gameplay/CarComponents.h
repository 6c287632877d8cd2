#pragma once
// The seat and door of a car, on the car's root: the door-handle zone the driver walks into,
// where the driver stands to open the door, the door that swings, the seat, and the door sounds.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class CarComponents : public engine::Component {
  ENGINE_COMPONENT(CarComponents, engine::Component)
 public:
  engine::Ref<engine::GameObject> sitZone;      // the door-handle trigger zone, tagged "HandleTrigger"
  engine::Ref<engine::Transform> handleTrigger; // where the driver stands to open the door
  engine::Ref<engine::Transform> door;          // the door that swings
  engine::Ref<engine::Transform> sitPoint;      // the seat
  engine::Ref<engine::Transform> driver;        // not used by the boarding
  std::vector<std::shared_ptr<engine::AudioClip>> deathSoundClips;  // not used by the boarding
  engine::Ref<engine::AudioSource> closeDoor;
  engine::Ref<engine::AudioSource> openDoor;
  bool driving = false;  // cleared when the driver reaches the seat

  static void reflect(engine::TypeBuilder<CarComponents>& t);
};

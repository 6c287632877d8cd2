/*
 * Registers the component and binds its seat, door and sound members to field names through
 * reflection. There is no logic here: the members are public and the code that uses them reads and
 * changes them directly.
 */
#include "gameplay/CarComponents.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"

ENGINE_REGISTER_COMPONENT(CarComponents)

void CarComponents::reflect(engine::TypeBuilder<CarComponents>& t) {
  t.field("sitZone", &CarComponents::sitZone)
      .field("handleTrigger", &CarComponents::handleTrigger)
      .field("door", &CarComponents::door)
      .field("sitPoint", &CarComponents::sitPoint)
      .field("driver", &CarComponents::driver)
      .field("deathSoundClips", &CarComponents::deathSoundClips)
      .field("closeDoor", &CarComponents::closeDoor)
      .field("openDoor", &CarComponents::openDoor)
      .field("driving", &CarComponents::driving);
}

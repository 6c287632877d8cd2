#pragma once
// What the player's tyres say: a screech that swells while they slide (skidding wheels or the
// car moving sideways), and a thump when the car comes down after a jump, louder the longer
// it flew. Silent while the car's sounds are switched off (CarController.engineSoundOn).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class TypeBuilder;
class AudioSource;
class CarController;

class TyreSounds : public Component {
  ENGINE_COMPONENT(TyreSounds, Component)
 public:
  Ref<CarController> car;       // optional: without it, the scene's player car
  Ref<AudioSource> screech;     // a looping slide sound
  Ref<AudioSource> landing;     // a one-shot thump
  float screechVolume = 0.7f;
  float minAirTime = 0.35f;     // seconds in the air before a touchdown thumps

  static void reflect(TypeBuilder<TyreSounds>& t);
  void LateUpdate() override;

  /// 0 (gripping) to 1 (sliding hard) for the car as it is now.
  static float slideOf(const CarController& car);
  /// Seconds the car has been in the air (0 on the ground).
  float airTime() const { return air_; }

 private:
  float air_ = 0;
  float level_ = 0;  // the screech volume now, eased
};

}  // namespace engine

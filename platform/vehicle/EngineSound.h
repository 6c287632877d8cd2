#pragma once
// The engine's voice: two looping recordings of one engine, at idle and under load, pitched by
// the engine speed of the player's car and blended by speed and throttle, so that the sound
// rises through each gear and grows harsher on the throttle. On the object of the idle loop (the
// source whoever starts the engine plays); the load loop plays and stops with it. Silent while
// the car's sounds are switched off (CarController.engineSoundOn).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class TypeBuilder;
class AudioSource;
class CarController;

class EngineSound : public Component {
  ENGINE_COMPONENT(EngineSound, Component)
 public:
  Ref<CarController> car;          // optional: without it, the scene's player car
  Ref<AudioSource> loadSource;     // the loop under load; optional
  float idleClipRpm = 1500;        // engine speed the idle loop was made at (plays at pitch 1)
  float loadClipRpm = 4500;        // engine speed the load loop was made at
  float volume = 0.8f;             // both loops together at most

  static void reflect(TypeBuilder<EngineSound>& t);
  void LateUpdate() override;

  /// The pitch and volume of each loop for an engine speed and load (0..1); public for tests.
  struct Mix {
    float idlePitch, idleVolume, loadPitch, loadVolume;
  };
  Mix mixFor(float rpm, float load) const;

 private:
  CarController* target() const;
};

}  // namespace engine

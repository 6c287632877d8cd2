#pragma once
// The car's nitro tank. A boost pad (UseBoost) puts a 3 s boost in force, and the player fires
// it by holding the nitro key or button; while either lasts and the tank is not empty and the
// car moves forward, every physics step raises the top speed,
// pushes the car forward, drains the tank, swells the looping nitro sound and shows the nitro
// effects. The first step that does not fire winds the boost down: top speed back and the
// player's input cut for 0.1 s. Once no boost is in force the tank refills slowly.
// With the defaults a full tank lasts 4 s of firing and an empty one refills in 10 s.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace engine {
class AudioClip;
class AudioSource;
class CarController;
}  // namespace engine

class NosBoost : public engine::Component {
  ENGINE_COMPONENT(NosBoost, engine::Component)
 public:
  float nitroStrength = 5;          // forward acceleration while firing, m/s^2, whatever the mass
  float addedNitroSpeed = 25;       // added to the normal top speed while firing (km/h)
  float nitroRegenerateRate = 0.1f; // tank per second of game time while not boosting; <= 0: none
  float nitroDepletionRate = 0.25f; // tank per second of game time while firing
  float nitroCapacity = 1;          // 0 empty .. 1 full; starts full
  engine::Ref<engine::GameObject> nitroGroup;  // optional: its direct children are the effects
  bool usingNitro = false;          // a boost is in force
  engine::Ref<engine::GameObject> wavesGroup;  // further effect, used only with nitroGroup
  engine::Ref<engine::AudioSource> nitroAudioSource;  // optional
  std::shared_ptr<engine::AudioClip> nitroSound;

  bool once = false;          // a boost has fired since the last wind-down
  float currentMaxSpeed = 0;  // the car's normal top speed, read at start

  void Start() override;
  void FixedUpdate() override;

  /// Puts a 3 s boost in force; a boost already in force is not extended.
  void UseBoost();
  /// Ends the boost in force.
  void BoastTime();
  /// Gives the car back to the player's input.
  void EngineOn();

  static void reflect(engine::TypeBuilder<NosBoost>& t);

 private:
  void Nitro();
  void setEffects(bool on);
  engine::CarController* car() const;
};

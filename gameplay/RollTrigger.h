#pragma once
// On a stunt-roll trigger volume: when the player's car passes through fast enough, it starts
// a roll of one to three turns (by speed, or as set) about the trigger's axis, cuts to the
// trigger's own camera in slow motion, plays one of the two praise sounds and, on the last
// roller of a sequence, switches on the car's smoke. The praise sound and the camera cut also
// happen when the car is still rolling and the new roll request is ignored.
#include <cstdint>

#include "gameplay/RollAxies.h"
#include "gameplay/RollDirection.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
}

class RollTrigger : public engine::Component {
  ENGINE_COMPONENT(RollTrigger, engine::Component)
 public:
  bool endRoller = false;                   // last roller of a sequence: smoke on
  engine::Ref<engine::GameObject> sideCam;  // cut-away camera; none: no cut, no slow motion
  RollDirection rollDirection = RollDirection::Left;
  RollAxies rollRotationAxies = RollAxies::Z;
  float minVelocity = 40;         // m/s the car needs (a car at exactly this speed rolls)
  int32_t rollCount = 1;          // turns, at least 1; overwritten by speed when automatic
  bool automaticRollCount = true;
  engine::Ref<engine::AudioSource> b_audioSource;   // "briliant_Audio", found at start
  engine::Ref<engine::AudioSource> ex_audioSource;  // "excelent_Audio", found at start
  engine::Ref<engine::GameObject> ObjectToOn;       // its scene tween restarts with the cut
  engine::Ref<engine::GameObject> PlayerCar;        // root of the car that rolled last

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  /// Turns for a speed: 1 between 40 and 60, 2 between 60 and 70 (both strict), else 3.
  static int32_t FindRollCountByVelocity(float velocity);
  /// Starts the cut-away: the scene tween, the camera, slow motion, and KillCam 1 s later.
  void AnimateCam();
  /// Ends the cut-away and gives the picture back to the vehicle camera.
  void KillCam();
  /// Ramps the global time scale from vStart to vEnd over `duration` seconds of game time.
  engine::Routine ChangeTimeScale(float vStart, float vEnd, float duration);

  static void reflect(engine::TypeBuilder<RollTrigger>& t);
};

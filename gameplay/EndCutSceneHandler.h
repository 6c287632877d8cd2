#pragma once
// On each end cut-scene object. When the level controller activates the cut-scene after the
// finish, it shows its own copy of the player's car in the chosen paint with the chosen
// driver, plays the celebration and reports the objective 10 s of game time later.
#include <vector>

#include "gameplay/CarValues.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class EndCutSceneHandler : public engine::Component {
  ENGINE_COMPONENT(EndCutSceneHandler, engine::Component)
 public:
  static constexpr float kCelebrationSeconds = 10.0f;

  std::vector<engine::Ref<engine::GameObject>> PlayerCharacters;  // drivers for cars without a list
  std::vector<CarValues> PlayerCars;                              // indexed by car model
  engine::Ref<engine::GameObject> ParkCam;                        // not read
  engine::Ref<engine::GameObject> RotateCam;                      // not read
  float AnimDuration = 0;                                         // not read

  /// Shows the car, its paint and the driver from the game state. Rewrites CurrentCharacter
  /// and CurrentMat_Char into driver model and outfit when the car lists its drivers.
  void EnablePlayerCar();
  /// Reports the objective the cut-scene stands for.
  void LevelComplete();

  void Start() override;
  static void reflect(engine::TypeBuilder<EndCutSceneHandler>& t);
};

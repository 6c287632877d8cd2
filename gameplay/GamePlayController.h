#pragma once
// The gameplay scene's presentation, next to _GameController on the object tagged
// "GameController": a random sky box, the chances (lives) and their counter, the respawn at
// the last checkpoint, the on-screen driving controls and vehicle camera behind a screen
// fade, and the hand-over of the driver chosen in the character line-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

class GamePlayController : public engine::Component {
  ENGINE_COMPONENT(GamePlayController, engine::Component)
 public:
  std::vector<std::shared_ptr<engine::Material>> skyBoxes;  // must not be empty
  std::vector<engine::Ref<engine::GameObject>> Characters;  // indexed like the line-up
  engine::Ref<engine::GameObject> charaterSelectionObj;     // carries CharacterSelection
  engine::Ref<engine::GameObject> CharacterSelectionUI;
  engine::Ref<engine::GameObject> characterControllerObj;
  engine::Ref<engine::GameObject> CharacterCam;
  engine::Ref<engine::AudioSource> engineSound;
  engine::Ref<engine::Text> ChancesText;
  int32_t Chances = 0;  // lives left; a revive sets 3
  engine::Ref<engine::GameObject> rcc_Cam;
  engine::Ref<engine::GameObject> Fader;  // not read
  std::vector<engine::Ref<engine::GameObject>> controls;
  engine::Ref<engine::GameObject> PlayerCar;     // set by the level controller at spawn
  engine::Ref<engine::Transform> spawnPoint;     // the spawn, then each checkpoint passed

  void ChangeSky();
  /// Shows the controls, the vehicle camera and the engine sound between the halves of a fade.
  void EnableControls();
  void DisableControls();
  /// Hides the controls behind a fade.
  void LevelComplete();
  /// One chance used; at exactly 0 the level is lost.
  void UpdateChances();
  /// Puts the car back at spawnPoint, still and upright as the point is.
  void ReSpawnCar();
  void SelectCharacter();

  void Start() override;
  /// ChangeSky needs at least one sky box.
  std::string validate() const override;
  static void reflect(engine::TypeBuilder<GamePlayController>& t);

 private:
  void showControls();
  /// Runs `action` between the two halves of a one-second fade of the screen fader.
  void behindFade(void (GamePlayController::*action)());
  void setRigCamera(bool enabled);
};

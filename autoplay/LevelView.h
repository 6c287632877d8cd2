#pragma once
// The level in play as a player sees it: the level controller of the loaded gameplay scene,
// its presentation, the player's car and the state of the level (countdown over, finish
// reached, won, lost, the result dialogs). Looked up afresh with refresh(): a scene load (a
// retry) makes the old objects stale, and stale handles read as absent.
#include "gameplay/_GameController.h"
#include "platform/core/Ref.h"

class GamePlayController;
class CarDetector;
class LevelRoute;
struct Level_Data;

namespace engine {
class CarController;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace autoplay {

class LevelView {
 public:
  /// Finds the level controller again when the one held is gone; true when there is one.
  /// Returns true in `changed` when it is a different one (a new gameplay scene).
  bool refresh(bool* changed = nullptr);

  _GameController* controller() const { return controller_.get(); }
  GamePlayController* presentation() const;
  const Level_Data* levelData() const;
  engine::GameObject* levelRoot() const;
  /// The route the level carries on its root, or null.
  LevelRoute* route() const;
  engine::GameObject* car() const;
  engine::CarController* carController() const;
  engine::Rigidbody* carBody() const;
  CarDetector* detector() const;

  /// The countdown has ended and the driving controls are on.
  bool go() const;
  /// The car has entered the last finish line.
  bool finished() const;
  bool won() const;
  bool lost() const;
  /// The level-complete (or final-complete) dialog is up.
  bool winDialogShown() const;
  bool lossDialogShown() const;

 private:
  engine::Ref<_GameController> controller_;
};

}  // namespace autoplay

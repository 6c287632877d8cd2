#pragma once
// What GameManager needs of the gameplay scene's level controller (_GameController): the
// re-evaluation of the level after an objective or a loss, and the timer's pause flag. The
// level controller component implements this next to engine::Component, and GameManager
// finds it on the object tagged "GameController".
class LevelController {
 public:
  virtual ~LevelController() = default;

  /// Decides between next objective, win and loss from GameManager's Objectives and
  /// GameStatus, which are already updated when this runs.
  virtual void OnLevelCheck(int reasonIndex) = 0;

  /// While true the level timer's tick does nothing. Starts false in every new gameplay scene.
  bool TimerPaused = false;
};

#pragma once
// The game state shared by every scene for the whole run: the player's choices (mode, level,
// car, paint, driver, steering), the master volume and sound switch, whether the saved
// progress is loaded, and the status of the level being played. Nothing here is saved.
#include <cstdint>
#include <optional>
#include <string>

#include "state/CurrentMode.h"

class LevelController;

class GameManager {
 public:
  /// The one instance, created with the defaults below on first use and kept for the run.
  static GameManager& Instance();
  /// Puts the defaults back into the same instance (a fresh run; tests).
  static void ResetToDefaults();

  bool CareerMode = false;
  bool FreeMode = false;
  bool CarStuntMode = false;
  float SoundVal = 1.0f;                              // master volume, 0..1
  CurrentMode currentmode = CurrentMode::CareerMode;  // mode chosen in level selection
  bool Initialized = false;                           // saved progress loaded this run
  bool isSoundOn = true;
  bool isLeftRightControlls = true;  // true: on-screen steering buttons; false: tilt
  int32_t CurrentLevel = 1;          // 1-based level of currentmode
  int32_t CurrentPlayer = 0;         // car model index
  int32_t CurrentMat = 0;            // car paint variant, 0 or 1
  int32_t CurrentMat_Char = 0;       // driver material variant, 0 or 1
  int32_t CurrentCharacter = 0;      // driver index
  std::optional<std::string> GameStatus;  // no value while playing, "Loose" once lost
  int32_t Objectives = 0;                 // objectives of the current level still to reach
  bool _FieldViewBool = false;            // nitro button held
  int32_t SessionStatus = 0;

  static constexpr const char* kLost = "Loose";

  /// One objective reached: counts it off (never below 0), then lets the level controller decide.
  void TaskComplete();
  /// The level is lost: marks it "Loose" and lets the level controller decide. A second loss
  /// while already lost is ignored with a warning.
  void GameLoose(int32_t reasonIndex);
  /// Stop and restart the level timer's counting.
  void PauseTimer();
  void ResumeTimer();
  /// Has no effect; the coin store calls it after granting a bought item.
  void UpdateInventory();

 private:
  GameManager() = default;
  /// The level controller on the object tagged "GameController", looked up on every call;
  /// null with a warning naming `operation` when the gameplay scene is not loaded.
  static LevelController* findLevelController(const char* operation);
};

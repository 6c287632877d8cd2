/*
 * Holds the run-wide state and passes level events to the gameplay scene's controller.
 * TaskComplete and GameLoose change Objectives or GameStatus before calling OnLevelCheck, because
 * the controller decides from those fields. If no controller is found, that change still stands
 * and only the call is dropped.
 */
#include "state/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "state/LevelController.h"

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

// Assigns over the static object instead of replacing it, so references obtained from Instance()
// stay valid.
void GameManager::ResetToDefaults() { Instance() = GameManager(); }

LevelController* GameManager::findLevelController(const char* operation) {
  engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
  LevelController* controller = holder ? holder->GetComponent<LevelController>() : nullptr;
  if (!controller)
    engine::Log::warning(std::string("GameManager.") + operation +
                         ": no level controller found on an object tagged \"GameController\"");
  return controller;
}

void GameManager::TaskComplete() {
  if (Objectives >= 1) Objectives -= 1;
  if (LevelController* controller = findLevelController("TaskComplete")) controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int32_t reasonIndex) {
  // An empty GameStatus compares unequal to kLost, so the first loss gets through.
  if (GameStatus == kLost) {
    engine::Log::warning("Game loose being called multiple times !");
    return;
  }
  GameStatus = kLost;
  if (LevelController* controller = findLevelController("GameLoose")) controller->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
  if (LevelController* controller = findLevelController("PauseTimer")) controller->TimerPaused = true;
}

void GameManager::ResumeTimer() {
  if (LevelController* controller = findLevelController("ResumeTimer")) controller->TimerPaused = false;
}

void GameManager::UpdateInventory() {}

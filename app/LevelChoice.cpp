/*
 * Starts a level straight from a LevelChoice. enterLevel writes the choice into GameManager, loads
 * the gameplay scene and only then checks the numbers, since the lists of levels, cars and drivers
 * live in that scene. The mode helpers translate between the option words and CurrentMode.
 */
#include "app/LevelChoice.h"

#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "gameplay/CharacterSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "state/GameManager.h"

namespace app {

namespace {

constexpr const char* kGameplayScene = "GamePlay";
constexpr int kPaints = 2;  // vehicle selection shows every model in two paints

// Career is the fallback after the switch, so a value without its own case gets the career list
// too.
const std::vector<Level_Data>& levelsOf(const _GameController& c, CurrentMode mode) {
  switch (mode) {
    case CurrentMode::FreeMode: return c.FreeModeLevels;
    case CurrentMode::CarStuntMode: return c.CarStuntModeLevels;
    case CurrentMode::CareerMode: break;
  }
  return c.CareerModeLevels;
}

}  // namespace

// Matching is exact and case-sensitive; out keeps its old value when nothing matches.
bool parseModeName(const std::string& text, CurrentMode& out) {
  if (text == "career") out = CurrentMode::CareerMode;
  else if (text == "free") out = CurrentMode::FreeMode;
  else if (text == "stunt") out = CurrentMode::CarStuntMode;
  else return false;
  return true;
}

std::string modeOptionName(CurrentMode mode) {
  switch (mode) {
    case CurrentMode::FreeMode: return "free";
    case CurrentMode::CarStuntMode: return "stunt";
    case CurrentMode::CareerMode: break;
  }
  return "career";
}

std::string enterLevel(engine::Engine& engine, const LevelChoice& choice) {
  // The menus' writes, in their order: level selection, then vehicle selection.
  GameManager& gm = GameManager::Instance();
  // Written before the load, so that code run while the scene loads already finds the choice.
  // Options count from 1, the paint and car indexes from 0: car 3 is stored as CurrentPlayer 2.
  gm.currentmode = choice.mode;
  gm.CurrentLevel = choice.level;
  gm.SessionStatus = 1;
  gm.CurrentMat = choice.paint - 1;
  gm.CurrentPlayer = choice.car - 1;

  engine.scenes().loadNow(kGameplayScene);
  engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
  auto* level = holder ? holder->GetComponent<_GameController>() : nullptr;
  if (!level) return std::string("the scene ") + kGameplayScene + " has no _GameController on an object tagged GameController";
  const std::string mode = modeOptionName(choice.mode);
  const size_t levels = levelsOf(*level, choice.mode).size();
  // These checks cover only the upper ends; the lower end of 1 comes from parseCommandLine.
  if (choice.level > static_cast<int>(levels))
    return "--level " + std::to_string(choice.level) + ": " + mode + " mode has " + std::to_string(levels) + " levels";
  if (choice.car > static_cast<int>(level->allPlayers.size()))
    return "--car " + std::to_string(choice.car) + ": the game has " + std::to_string(level->allPlayers.size()) +
           " car models";
  if (choice.paint > kPaints)
    return "--paint " + std::to_string(choice.paint) + ": each car comes in " + std::to_string(kPaints) + " paints";
  auto* presentation = holder->GetComponent<GamePlayController>();
  const size_t drivers = presentation ? presentation->Characters.size() : 0;
  // Without a GamePlayController drivers is 0, so any driver from 1 up returns here and
  // presentation is not null below.
  if (choice.driver > static_cast<int>(drivers))
    return "--driver " + std::to_string(choice.driver) + ": the line-up has " + std::to_string(drivers) + " drivers";

  // Turn the line-up to the chosen driver, as the next button would have left it.
  engine::GameObject* lineUp = presentation->charaterSelectionObj.get();
  if (auto* selection = lineUp ? lineUp->GetComponent<CharacterSelection>() : nullptr) {
    // Must be computed before CharIndex is overwritten. From CharIndex 0 to driver 3 is 2 steps,
    // which moves the camera by -2 * kSpacing on x; a negative count moves it back.
    const int steps = choice.driver - 1 - selection->CharIndex;
    selection->CharIndex = choice.driver - 1;
    if (engine::GameObject* cam = selection->CharCam.get()) {
      engine::Vector3 p = cam->transform()->position();
      p.x -= CharacterSelection::kSpacing * static_cast<float>(steps);
      cam->transform()->setPosition(p);
    }
    selection->SetNextPrev();
  }
  return {};
}

}  // namespace app

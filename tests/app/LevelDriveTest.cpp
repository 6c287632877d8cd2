// Every shipped level driven from its spawn to its won dialog by a careful test driver that
// follows the level's route, in the free first car (the autoplay bot's table test drives every
// car; this one is stricter about the drive): the jumps clear their gaps, the
// loops carry the car round, the beams hold it, the objectives come in order without a kill
// zone touched, every coin picked on the way is paid in, and the last level's dialog leads
// back to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <memory>

#include "gameplay/BarrelRoller.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/_GameController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/CarController.h"
#include "state/SaveData.h"
#include "support/GameRunFixture.h"
#include "support/RouteFollower.h"

using namespace testsupport;

namespace {

using engine::GameObject;
using engine::Input;

struct DriveCase {
  CurrentMode mode;
  int level;
  int car;
};
void PrintTo(const DriveCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << " level " << c.level << " car " << c.car;
}
std::string driveCaseName(const ::testing::TestParamInfo<DriveCase>& info) {
  const char* modes[] = {"Career", "Free", "CarStunt"};
  return std::string(modes[static_cast<int>(info.param.mode)]) + std::to_string(info.param.level) + "Car" +
         std::to_string(info.param.car);
}

class LevelDrive : public GameRunFixture {
 protected:
  void TearDown() override {
    Input::controls().setStick({0, 0});
    GameRunFixture::TearDown();
  }
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step();
    return done();
  }
  /// The first driver walks into the door zone and gets in; returns once the controls show.
  void board(_GameController* level) {
    tap("Canvas/LineUpUi/Select");
    step();
    auto* drive = at("DriverA")->GetComponent<DriveVehicle>();
    Input::controls().setStick({1, 0});
    ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8));
    Input::controls().setStick({0, 0});
    ASSERT_TRUE(runUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }, 15));
    ASSERT_TRUE(runUntil([&] { return level->Game_Elements.Hud->activeSelf(); }, 9));
  }
  void tap(const std::string& path) {
    GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    engine::UIRect rect;
    ASSERT_TRUE(engine::UISystem::get().screenRect(o, rect)) << path;
    engine::UISystem::get().tap(rect.center());
    step();
  }
};

class LevelDriveTest : public LevelDrive, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(LevelDriveTest, TheRouteIsDrivenToAWin) {
  const DriveCase& c = GetParam();
  GameManager& game = GameManager::Instance();
  game.currentmode = c.mode;
  game.CurrentLevel = c.level;
  game.CurrentPlayer = c.car;
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  auto* presentation = level->GetComponent<GamePlayController>();
  GameObject* root = level->Levels[c.level - 1].LevelObject.get();
  auto* route = root->GetComponent<LevelRoute>();
  ASSERT_NE(route, nullptr);

  board(level);
  if (HasFatalFailure()) return;

  GameObject* car = level->player.get();
  auto* controller = car->GetComponent<engine::CarController>();
  const int startCoins = SaveData::Instance->Coins;
  auto follower = std::make_shared<RouteFollower>(route);
  controller->setInputSource(follower);
  int objectivesSeen = game.Objectives;
  bool inOrder = true;
  float lowest = 1e9f;
  const bool won = runUntil(
      [&] {
        if (game.Objectives != objectivesSeen) {
          inOrder &= game.Objectives == objectivesSeen - 1;
          objectivesSeen = game.Objectives;
        }
        lowest = std::min(lowest, car->transform()->position().y);
        return level->levelWon() || game.GameStatus.has_value();
      },
      240);
  const engine::Vector3 p = car->transform()->position();
  EXPECT_TRUE(won && level->levelWon()) << "route point " << follower->progress() << " of " << route->Points.size()
                                        << ", car at " << p.x << " " << p.y << " " << p.z << ", objectives left "
                                        << game.Objectives;
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(presentation->Chances, 3) << "a kill zone was touched; lowest " << lowest << " at route point "
                                      << follower->progress();
  controller->setInputSource(nullptr);
  if (!level->levelWon()) return;
  int picked = 0;
  for (GameObject* o : engine::loadedObjects(true))
    if (o->CompareTag("Coin") && o->transform()->IsChildOf(root->transform()) && !o->transform()->GetChild(0)->gameObject()->activeSelf())
      ++picked;
  EXPECT_EQ(SaveData::Instance->Coins - startCoins - level->total, picked);
  const std::string dialog = c.level == level->PlayableLevels ? "Canvas/FinalComplete" : "Canvas/LevelComplete";
  ASSERT_TRUE(runUntil([&] { return at(dialog) && at(dialog)->activeInHierarchy(); }, 5)) << dialog;
  EXPECT_EQ(errors(), "");
}

// Every level of every mode, in the first car of the gameplay scene.
std::vector<DriveCase> allCases() {
  std::ifstream in(std::string(STUNTCAR_CONTENT_DIR) + "/scenes/GamePlay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  size_t levels = 0;
  for (const auto& object : scene["objects"])
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "_GameController") {
        levels = component["CareerModeLevels"].size();
      }
  std::vector<DriveCase> out;
  for (CurrentMode mode : {CurrentMode::CareerMode, CurrentMode::FreeMode, CurrentMode::CarStuntMode})
    for (int level = 1; level <= static_cast<int>(levels); ++level)
      out.push_back({mode, level, 0});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Content, LevelDriveTest, ::testing::ValuesIn(allCases()), driveCaseName);

}  // namespace

namespace {

// The stunt-roll trigger on the second jump of car-stunt level 2 rolls the shipped car in the
// air, cuts to its own camera in slow motion, and the car lands on its wheels and drives on.
TEST_F(LevelDrive, TheStuntRollOfCarStuntLevelTwoRollsTheCarAndItLands) {
  GameManager& game = GameManager::Instance();
  game.currentmode = CurrentMode::CarStuntMode;
  game.CurrentLevel = 2;
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  board(level);
  if (HasFatalFailure()) return;
  GameObject* car = level->player.get();
  auto* roller = car->GetComponent<BarrelRoller>();
  ASSERT_NE(roller, nullptr) << "the shipped car carries BarrelRoller";
  auto* controller = car->GetComponent<engine::CarController>();
  controller->setInputSource(std::make_shared<RouteFollower>(at("StuntLevel2")->GetComponent<LevelRoute>()));
  GameObject* rollCam = at("StuntLevel2/RollZone1/RollCam");
  ASSERT_NE(rollCam, nullptr);
  bool rolled = false, cutAway = false, slowed = false;
  float mostBank = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        rolled |= roller->isDoingBarrelRoll;
        cutAway |= rollCam->activeInHierarchy();
        slowed |= engine::Time::timeScale() < 0.5f;
        if (roller->isDoingBarrelRoll) {
          const float z = car->transform()->localEulerAngles().z;
          mostBank = std::max(mostBank, std::min(z, 360 - z));
        }
        return rolled && !roller->isDoingBarrelRoll &&
               glm::length(car->transform()->position() - at("StuntLevel2/RollZone1")->transform()->position()) > 60;
      },
      120));
  controller->setInputSource(nullptr);
  EXPECT_GT(mostBank, 150) << "the car went over on its roof";
  EXPECT_TRUE(cutAway);
  EXPECT_TRUE(slowed);
  EXPECT_GT(car->transform()->up().y, 0.9f) << "it landed on its wheels";
  EXPECT_EQ(level->GetComponent<GamePlayController>()->Chances, 3);
  EXPECT_EQ(errors(), "");
}

}  // namespace

// The game played from the splash screen to a won level, headless, with the systems of the
// stuntcar executable and the shipped scenes only: the main menu's play button, career level 1
// in level selection, the first car in vehicle selection, the driver chosen in the line-up and
// walked to the car on the on-screen stick, the boarding and the countdown, then a drive on the
// on-screen accelerator through the checkpoint, the coins, the nitro pad, the ramp, the gate and
// the finish line to the level-complete dialog. Buttons are pressed with Button::Click, the way
// a tap on them ends.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "gameplay/DriveVehicle.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "state/SaveLoad.h"
#include "tests/app/GameRunFixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::TouchControl;

class PlaythroughTest : public GameRunFixture {
 protected:
  void TearDown() override {
    Input::controls().releaseAll();
    Input::controls().setStick({0, 0});
    GameRunFixture::TearDown();
  }

  /// Steps frames until `done` holds or `seconds` of frames have run; returns `done()`.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step();
    return done();
  }
  bool sceneIs(const std::string& name) const { return eng->scenes().activeSceneName() == name; }
  /// Taps the button at `path`: it must be shown and take the click.
  void tap(const std::string& path) {
    GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Click()) << path << " did not take the click";
  }
  static bool shown(const std::string& path) {
    GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  nlohmann::json savedFile() const {
    std::ifstream in(dir / SaveLoad::kFileName);
    return nlohmann::json::parse(in);
  }
};

TEST_F(PlaythroughTest, FromTheSplashScreenToAWonCareerLevel) {
  // Start-up: the splash counts up and opens the main menu; the first start creates the save.
  eng->scenes().loadNow("SplashScreen");
  ASSERT_TRUE(runUntil([&] { return sceneIs("CarMenu"); }, 10)) << eng->scenes().activeSceneName();
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_EQ(SaveData::Instance->CareerLevel, 1);
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  step(2);

  // Main menu -> mode and level selection.
  tap("Ui/Play");
  ASSERT_TRUE(runUntil([&] { return sceneIs("LevelSelection"); }, 10));
  step(2);
  tap("Canvas/Modes/Career");
  ASSERT_TRUE(shown("Canvas/LevelPanel/CareerPanel"));
  EXPECT_EQ(at("Canvas/LevelPanel/CareerPanel/CareerLevels/Career1/Status")->GetComponent<engine::Text>()->text, "SELECTED");
  EXPECT_EQ(at("Canvas/LevelPanel/CareerPanel/CareerLevels/Career2/Status")->GetComponent<engine::Text>()->text, "LOCKED");
  tap("Canvas/LevelPanel/CareerPanel/CareerLevels/Career1");
  EXPECT_EQ(GameManager::Instance().currentmode, CurrentMode::CareerMode);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_TRUE(shown("Canvas/Loading"));

  // Vehicle selection: the first car is free and shown; drive it.
  ASSERT_TRUE(runUntil([&] { return sceneIs("VehicleSelection"); }, 10));
  step(2);
  EXPECT_TRUE(shown("Vehicles/Hatch"));
  EXPECT_FALSE(shown("Vehicles/Coupe"));
  EXPECT_FALSE(shown("Canvas/Buy"));
  tap("Canvas/Play");
  ASSERT_TRUE(runUntil([&] { return sceneIs("GamePlay"); }, 10));
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
  step(2);

  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  auto* presentation = level->GetComponent<GamePlayController>();
  ASSERT_EQ(level->currentLevel, 1);
  GameObject* car = level->player.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Hatch");
  EXPECT_TRUE(at("CareerLevel1")->activeSelf());
  EXPECT_EQ(at("CareerLevel2"), nullptr) << "the other levels are gone";
  EXPECT_EQ(level->Game_Elements.InstructionText->text, "Drive through the gate");
  EXPECT_TRUE(shown("Canvas/Timer")) << "career level 1 runs a clock";
  EXPECT_EQ(GameManager::Instance().Objectives, 3);

  // The driver line-up: pick the first driver; the driver walks to the car on the stick.
  ASSERT_TRUE(shown("Canvas/LineUpUi"));
  tap("Canvas/LineUpUi/Select");
  step();
  GameObject* driver = at("DriverA");
  ASSERT_TRUE(driver->activeSelf());
  EXPECT_FALSE(shown("LineUp"));
  auto* drive = driver->GetComponent<DriveVehicle>();
  Input::controls().setStick({1, 0});
  ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8)) << "the driver reached the door";
  Input::controls().setStick({0, 0});
  ASSERT_TRUE(runUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }, 15)) << "seated";
  step();
  EXPECT_TRUE(level->CountdownStarted);
  EXPECT_EQ(driver->transform()->parent(), car->transform()) << "the driver rides in the car";

  // The countdown: the car stays put even with the accelerator held, until the controls show.
  const engine::Vector3 parked = car->transform()->position();
  Input::controls().press(TouchControl::Accelerate);
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  EXPECT_TRUE(shown("Canvas/Controlls"));
  EXPECT_LT(glm::length(car->transform()->position() - parked), 0.2f);

  // The drive: full throttle straight down the road.
  bool sawCheckpoint = false, sawGateHidden = false;
  int coinsBeforePayout = -1;
  ASSERT_TRUE(runUntil(
      [&] {
        sawCheckpoint |= shown("Canvas/CheckPoint");
        sawGateHidden |= !at("CareerLevel1/Gate")->activeSelf();
        if (level->levelWon() && coinsBeforePayout < 0) coinsBeforePayout = SaveData::Instance->Coins - level->total;
        return shown("Canvas/LevelComplete");
      },
      60))
      << "objectives left " << GameManager::Instance().Objectives << ", car at z " << car->transform()->position().z;
  Input::controls().release(TouchControl::Accelerate);
  EXPECT_TRUE(sawCheckpoint);
  EXPECT_TRUE(sawGateHidden);
  EXPECT_EQ(presentation->Chances, 3) << "no kill zone touched";
  EXPECT_EQ(presentation->spawnPoint->gameObject()->name(), "CheckPoint1") << "the respawn point moved to the checkpoint";
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());

  // The payout: the four coins of the road plus the level's reward of 500 and a bonus of 200 to 499.
  EXPECT_EQ(coinsBeforePayout, 4);
  EXPECT_EQ(level->reward, 500);
  EXPECT_GE(level->bonus, 200);
  EXPECT_LE(level->bonus, 499);
  EXPECT_EQ(SaveData::Instance->Coins, 4 + level->total);
  EXPECT_EQ(level->Game_Elements.LevelVictory.get()->activeSelf(), true);
  // The highest unlocked level was won: the career counter moved on and was written at once.
  EXPECT_EQ(SaveData::Instance->CareerLevel, 2);
  nlohmann::json saved = savedFile();
  EXPECT_EQ(saved["CareerLevel"], 2);
  EXPECT_EQ(saved["Coins"], 4 + level->total);

  // 2 s of real time after the dialog the level freezes behind it.
  runFor(2.1f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(errors(), "");
}

}  // namespace

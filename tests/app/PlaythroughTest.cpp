// The game played from the splash screen to a won level, headless, with the systems of the
// stuntcar executable and the shipped scenes only: the main menu's play button, career level 1
// in level selection, the first car in vehicle selection, the driver chosen in the line-up and
// walked to the car on the stick, the boarding and the countdown with a finger on the on-screen
// accelerator, then a drive along the tutorial level's route through its tips, checkpoints,
// coins, nitro pad, gates and finish line to the level-complete dialog. Buttons are tapped where the screen layout
// shows them, through the UI's pointer handling; the walking stick has no on-screen widget, so
// the walk sets the stick of the on-screen controls directly.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "gameplay/CarComponents.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "platform/ads/AdNetwork.h"
#include "gameplay/_GameController.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "state/SaveLoad.h"
#include "tests/app/PlaythroughFixture.h"
#include "support/RouteFollower.h"

using namespace testsupport;

namespace {

using engine::GameObject;
using engine::Input;
using engine::TouchControl;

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
  EXPECT_TRUE(shown("Canvas/Timer")) << "career level 1 runs a clock";
  EXPECT_EQ(GameManager::Instance().Objectives, 5) << "the tutorial, two gates, the finish line, the end cut-scene";
  EXPECT_FALSE(shown("CareerLevel1/Tutorial/TutorialUi/Tip1")) << "no driving tip over the driver line-up";

  // The driver line-up: pick the first driver, who walks to the car and gets in.
  boardTheCar(level);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(shown("CareerLevel1/Tutorial/TutorialUi/Tip1")) << "nor over the countdown";

  // The countdown: the car stays put even with the accelerator held, until the controls show.
  const engine::Vector3 parked = car->transform()->position();
  Input::controls().press(TouchControl::Accelerate);
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  EXPECT_TRUE(shown("Canvas/Controlls"));
  EXPECT_LT(glm::length(car->transform()->position() - parked), 0.2f);
  // The vehicle camera has the car; the walking driver's camera is off.
  auto* rig = at("RCCCamera")->GetComponent<engine::CarCamera>();
  EXPECT_TRUE(rig->gameObject()->activeInHierarchy());
  EXPECT_EQ(rig->target(), car->GetComponent<engine::CarController>());
  EXPECT_TRUE(at("RCCCamera/RigCamera")->GetComponent<engine::Camera>()->enabled());
  EXPECT_FALSE(at("CharacterCam")->activeSelf());

  Input::controls().release(TouchControl::Accelerate);

  // At GO the tutorial begins: the first tip waits for the driver, and its OK button confirms
  // it; the next tip follows 3 s later.
  step();
  EXPECT_EQ(level->Game_Elements.InstructionText->text, "Follow the tips");
  EXPECT_TRUE(shown("CareerLevel1/Tutorial/TutorialUi/Tip1")) << "the first tip shows at GO";
  {
    // It names the pedals as the driving controls, now on screen, are labelled (it once sent the
    // player to a green pedal; the pedals are dark and read GO and BRAKE).
    const std::string tip = at("CareerLevel1/Tutorial/TutorialUi/Tip1/Text")->GetComponent<engine::Text>()->text;
    for (const char* pedal : {"Canvas/Controlls/Accelerate", "Canvas/Controlls/Brake"}) {
      ASSERT_TRUE(shown(pedal)) << pedal;
      const std::string label = at(std::string(pedal) + "/Label")->GetComponent<engine::Text>()->text;
      EXPECT_NE(tip.find(label + " pedal"), std::string::npos) << "\"" << tip << "\" does not name the " << label << " pedal";
    }
    EXPECT_EQ(tip.find("green"), std::string::npos) << tip;
  }
  tap("CareerLevel1/Tutorial/TutorialUi/Tip1/Ok");
  EXPECT_FALSE(shown("CareerLevel1/Tutorial/TutorialUi/Tip1"));
  EXPECT_FALSE(shown("CareerLevel1/Tutorial/TutorialUi/Tip2"));
  ASSERT_TRUE(runUntil([&] { return shown("CareerLevel1/Tutorial/TutorialUi/Tip2"); }, 3.2f));

  // The drive: along the level's route, through the tip zones that confirm the tips in turn.
  auto follower = std::make_shared<RouteFollower>(level->Levels[0].LevelObject->GetComponent<LevelRoute>());
  auto* controller = car->GetComponent<engine::CarController>();
  controller->setInputSource(follower);
  bool sawCheckpoint = false, sawGateHidden = false, sawLastTip = false, cameraLeftTheCar = false;
  int coinsBeforePayout = -1, coinsPicked = -1;
  ASSERT_TRUE(runUntil(
      [&] {
        sawCheckpoint |= shown("Canvas/CheckPoint");
        sawGateHidden |= !at("CareerLevel1/Gate1")->activeSelf();
        // Only the finish line lets the vehicle camera go; the gates before it keep it on the car.
        if (GameManager::Instance().Objectives >= 2) cameraLeftTheCar |= rig->target() != controller;
        sawLastTip |= shown("CareerLevel1/Tutorial/TutorialUi/Tip4");
        if (level->levelWon() && coinsBeforePayout < 0) {
          coinsBeforePayout = SaveData::Instance->Coins - level->total;
          coinsPicked = pickedCoins("CareerLevel1");
        }
        return shown("Canvas/LevelComplete");
      },
      200))
      << "objectives left " << GameManager::Instance().Objectives << ", route point " << follower->progress();
  controller->setInputSource(nullptr);
  EXPECT_TRUE(sawLastTip) << "the tips came one after another";
  EXPECT_FALSE(shown("CareerLevel1/Tutorial/TutorialUi/Tip4"));
  EXPECT_TRUE(sawCheckpoint);
  EXPECT_TRUE(sawGateHidden);
  EXPECT_FALSE(cameraLeftTheCar);
  EXPECT_EQ(presentation->Chances, 3) << "no kill zone touched";
  EXPECT_EQ(presentation->spawnPoint->gameObject()->name(), "CheckPoint3") << "the respawn point moved to the last checkpoint";
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());

  // The payout: the coins picked on the way plus the level's reward of 500 and a bonus of 200 to 499.
  EXPECT_GT(coinsPicked, 0);
  EXPECT_EQ(coinsBeforePayout, coinsPicked);
  EXPECT_EQ(level->reward, 500);
  EXPECT_GE(level->bonus, 200);
  EXPECT_LE(level->bonus, 499);
  EXPECT_EQ(SaveData::Instance->Coins, coinsPicked + level->total);
  EXPECT_EQ(level->Game_Elements.LevelVictory.get()->activeSelf(), true);
  // The highest unlocked level was won: the career counter moved on and was written at once.
  EXPECT_EQ(SaveData::Instance->CareerLevel, 2);
  nlohmann::json saved = savedFile();
  EXPECT_EQ(saved["CareerLevel"], 2);
  EXPECT_EQ(saved["Coins"], coinsPicked + level->total);

  // 2 s of real time after the dialog the level freezes behind it.
  runFor(2.1f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  // Next, once the interstitial over the dialog has closed: the gameplay scene again, set up
  // for level 2 from scratch.
  ASSERT_TRUE(runUntil([] { return !engine::AdNetwork::current().currentShowing(); }, 15)) << "the interstitial closes";
  tap("Canvas/LevelComplete/Next");
  ASSERT_TRUE(runUntil([&] { return at("CareerLevel2") && at("CareerLevel2")->activeSelf(); }, 10));
  step(2);
  auto* next = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(next->currentLevel, 2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(GameManager::Instance().Objectives, 4);
  EXPECT_TRUE(shown("Canvas/LineUpUi"));
  EXPECT_EQ(next->Game_Elements.Timer_txt->text, "02:09") << "a 2:10 clock, ticking from the set-up";
  EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

// Too slow for the jump: the car drops into the gap, each fall into the kill zone costs a chance
// and puts the car back at the checkpoint, and the third fall fails the level.
TEST_F(PlaythroughTest, FallingIntoTheStuntGapThreeTimesFailsTheLevel) {
  GameManager& game = GameManager::Instance();
  game.currentmode = CurrentMode::CarStuntMode;
  game.CurrentLevel = 1;
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  auto* presentation = level->GetComponent<GamePlayController>();
  boardTheCar(level);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  GameObject* car = level->player.get();
  auto* controller = car->GetComponent<engine::CarController>();
  const engine::Vector3 checkpoint = at("StuntLevel1/CheckPoint1")->transform()->position();

  // A careful driver who keeps to 30 km/h along the route: too slow for the jump.
  auto* route = at("StuntLevel1")->GetComponent<LevelRoute>();
  controller->setInputSource(std::make_shared<RouteFollower>(route, 30.0f));
  for (int fall = 1; fall <= 3; ++fall) {
    const int before = presentation->Chances;
    float lowest = 100;
    ASSERT_TRUE(runUntil(
        [&] {
          lowest = std::min(lowest, car->transform()->position().y);
          return presentation->Chances < before;
        },
        40))
        << "fall " << fall << ": the car is at z " << car->transform()->position().z;
    EXPECT_EQ(presentation->Chances, 3 - fall);
    EXPECT_LT(lowest, -5.0f) << "it fell into the gap";
    EXPECT_LT(glm::length(car->transform()->position() - checkpoint), 0.5f) << "back at the checkpoint";
    EXPECT_LT(glm::length(car->GetComponent<engine::Rigidbody>()->velocity()), 0.5f);
  }
  controller->setInputSource(nullptr);
  EXPECT_EQ(game.GameStatus.value_or(""), "Loose");
  EXPECT_TRUE(shown("Canvas/LevelDefeat"));
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 3));
  EXPECT_TRUE(shown("Canvas/LevelFailed/ReviveChances"));
  EXPECT_EQ(SaveData::Instance->CarStuntLevel, 1);

  // Retry sets the same level up again with fresh chances.
  runFor(2.1f);
  engine::Ref<_GameController> failed(level);
  tap("Canvas/LevelFailed/Retry");
  ASSERT_TRUE(runUntil([&] { return !failed.get() && GameObject::FindWithTag("GameController"); }, 10));
  step(2);
  auto* again = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(again->currentLevel, 1);
  EXPECT_EQ(again->GetComponent<GamePlayController>()->Chances, 3);
  EXPECT_FALSE(game.GameStatus.has_value());
  EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

// Coins won buy the locked second car in vehicle selection, and it is the car that waits at the
// spawn of the level.
TEST_F(PlaythroughTest, CoinsBuyTheLockedCoupeWhichThenDrivesTheLevel) {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->Coins = 2620;
  GameManager::Instance().Initialized = true;
  eng->scenes().loadNow("VehicleSelection");
  step(2);
  EXPECT_EQ(at("Canvas/Coins")->GetComponent<engine::Text>()->text, "2620");
  EXPECT_FALSE(shown("Canvas/Prev"));
  tap("Canvas/Next");
  EXPECT_TRUE(shown("Vehicles/Coupe"));
  EXPECT_TRUE(shown("Canvas/Next")) << "eight more cars to see";
  EXPECT_FALSE(shown("Canvas/Play")) << "locked";
  EXPECT_EQ(at("Canvas/Buy/Price")->GetComponent<engine::Text>()->text, "2500");
  tap("Canvas/Buy");
  EXPECT_EQ(SaveData::Instance->Coins, 120);
  EXPECT_TRUE(shown("Canvas/Play"));
  nlohmann::json saved = savedFile();
  EXPECT_EQ(saved["Coins"], 120) << "bought and saved at once";
  ASSERT_EQ(saved["Players"].size(), 10u);
  EXPECT_EQ(saved["Players"][1]["Name"], "Coupe");
  EXPECT_EQ(saved["Players"][1]["Lock"], false);

  tap("Canvas/Play");
  ASSERT_TRUE(runUntil([&] { return sceneIs("GamePlay"); }, 10));
  step(2);
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(level->player->name(), "Coupe");
  EXPECT_FALSE(at("Hatch")->activeSelf());
  EXPECT_EQ(errors(), "");
}

// A save whose car list is not the game's (a car it no longer has, first in the list): the Coupe
// bought with coins is still bought at the next start. Before, the purchase went to the entry
// at the Coupe's position in the saved list, which held another car, and was lost.
TEST_F(PlaythroughTest, ACarBoughtAfterASaveWithAnotherCarListIsStillBoughtAtTheNextStart) {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->Coins = 2620;
  SaveData::Instance->Players = {{"Old Racer", false}};
  ASSERT_TRUE(SaveLoad::SaveProgress());
  GameManager::Instance().Initialized = true;
  eng->scenes().loadNow("VehicleSelection");
  step(2);
  tap("Canvas/Next");
  ASSERT_TRUE(shown("Vehicles/Coupe"));
  tap("Canvas/Buy");
  EXPECT_EQ(SaveData::Instance->Coins, 120);
  ASSERT_TRUE(shown("Canvas/Play"));

  // The next start: the progress is read from the file again.
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  eng->scenes().loadNow("VehicleSelection");
  step(2);
  tap("Canvas/Next");
  ASSERT_TRUE(shown("Vehicles/Coupe"));
  EXPECT_TRUE(shown("Canvas/Play")) << "the Coupe is still bought";
  EXPECT_FALSE(shown("Canvas/Buy"));
  EXPECT_EQ(SaveData::Instance->Coins, 120);
  nlohmann::json saved = savedFile();
  ASSERT_EQ(saved["Players"].size(), 10u);
  EXPECT_EQ(saved["Players"][0]["Name"], "Hatch");
  EXPECT_EQ(saved["Players"][1]["Name"], "Coupe");
  EXPECT_EQ(saved["Players"][1]["Lock"], false);
  EXPECT_EQ(errors(), "");
}

// The pause button freezes the level behind the pause menu; resume goes on.
TEST_F(PlaythroughTest, PauseAndResumeFromTheHud) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  boardTheCar(level);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  hold("Canvas/Controlls/Accelerate", 1);
  runFor(2);
  lift(1);
  tap("Canvas/Hud/Pause");
  EXPECT_TRUE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const std::string clock = level->Game_Elements.Timer_txt->text;
  const engine::Vector3 where = level->player->transform()->position();
  runFor(3);
  EXPECT_EQ(level->Game_Elements.Timer_txt->text, clock) << "the clock stands still";
  EXPECT_LT(glm::length(level->player->transform()->position() - where), 0.01f) << "so does the car";
  tap("Canvas/PauseMenu/Resume");
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  runFor(1.1f);
  EXPECT_NE(level->Game_Elements.Timer_txt->text, clock);
  EXPECT_EQ(errors(), "");
}

// Escape on the keyboard, and Start or B on a pad, pause the level and resume it.
TEST_F(PlaythroughTest, TheBackKeyPausesAndResumes) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  boardTheCar(level);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  Input::get().queue(engine::InputEvent::gamepadConnected(3, "Test Pad"));
  step();
  auto pressKey = [&](engine::KeyCode key) {
    Input::get().queue(engine::InputEvent::keyDown(key));
    step();
    Input::get().queue(engine::InputEvent::keyUp(key));
    step();
  };
  auto pressPad = [&](engine::GamepadButton b) {
    Input::get().queue(engine::InputEvent::gamepadButton(3, b, true));
    step();
    Input::get().queue(engine::InputEvent::gamepadButton(3, b, false));
    step();
  };
  pressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  pressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  pressPad(engine::GamepadButton::Start);
  EXPECT_TRUE(shown("Canvas/PauseMenu"));
  pressPad(engine::GamepadButton::B);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  // Driving keys do not press HUD buttons: Space is the handbrake, not a click on the pause button.
  pressKey(engine::KeyCode::Space);
  pressKey(engine::KeyCode::Tab);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Nor does the keyboard focus settle on one, where its ring would sit on the HUD all drive.
  const auto& navigation = engine::UISystem::get().navigation();
  for (engine::Transform* t = navigation.focused() ? navigation.focused()->transform() : nullptr; t; t = t->parent())
    EXPECT_NE(t->gameObject()->name(), "Hud") << navigation.focused()->gameObject()->name() << " holds the focus";
  EXPECT_EQ(errors(), "");
}

// The settings' steering choice reaches the car: button steering shows the on-screen arrows and
// ignores the pad's tilt; tilt steering hides them and turns the wheel as the pad is rolled.
TEST_F(PlaythroughTest, TheSteeringChoiceOfTheSettingsDrivesTheCar) {
  for (bool buttons : {true, false}) {
    SCOPED_TRACE(buttons ? "buttons" : "tilt");
    GameManager::Instance().isLeftRightControlls = buttons;
    eng->scenes().loadNow("GamePlay");
    step(2);
    auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
    boardTheCar(level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
    auto* car = level->player->GetComponent<engine::CarController>();
    EXPECT_EQ(car->mobileSteering, buttons ? engine::SteeringMode::Buttons : engine::SteeringMode::Tilt);
    EXPECT_EQ(shown("Canvas/Controlls/SteerLeft"), buttons);
    EXPECT_EQ(shown("Canvas/Controlls/SteerRight"), buttons);
    EXPECT_TRUE(shown("Canvas/Controlls/Accelerate"));
    // A pad rolled to the right: its accelerometer feels half of gravity along its x axis.
    Input::get().queue(engine::InputEvent::gamepadConnected(5, "Motion Pad"));
    Input::get().queue(engine::InputEvent::gamepadSensor(5, engine::GamepadSensor::Accelerometer, {-4.9f, -8.5f, 0}));
    step(10);
    if (buttons) EXPECT_EQ(car->steerInput(), 0.0f);
    else EXPECT_GT(car->steerInput(), 0.5f);
    Input::get().queue(engine::InputEvent::gamepadDisconnected(5));
    step();
  }
  EXPECT_EQ(errors(), "");
}

// A mouse-only player: the driver is chosen with a click, walked to the car by dragging the
// on-screen stick, and boards in touch mode on reaching the door; a marker floats over the
// door while the driver walks and goes once the boarding starts.
TEST_F(PlaythroughTest, TheMouseAloneWalksTheDriverToTheCarAndBoards) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  auto& ui = engine::UISystem::get();
  auto click = [&](engine::Vector2 at) {
    Input::get().queue(engine::InputEvent::mouseMove(at));
    Input::get().queue(engine::InputEvent::mouseDown(0, at));
    step();
    Input::get().queue(engine::InputEvent::mouseUp(0, at));
    step();
  };
  engine::Vector2 select;
  ASSERT_TRUE(onScreen("Canvas/LineUpUi/Select", select));
  click(select);
  step();
  GameObject* driver = at("DriverA");
  ASSERT_TRUE(driver->activeInHierarchy());
  auto* drive = driver->GetComponent<DriveVehicle>();
  ASSERT_TRUE(shown("Canvas/WalkControls/Stick"));
  step();
  ASSERT_TRUE(shown("DoorMarker/Marker")) << "the door is marked while the driver walks";
  auto* seat = level->player->GetComponent<CarComponents>();
  const engine::Vector3 handle = seat->handleTrigger->position();
  const engine::Vector3 mark = at("DoorMarker/Marker")->transform()->position();
  EXPECT_NEAR(mark.x, handle.x, 1e-3f);
  EXPECT_NEAR(mark.z, handle.z, 1e-3f);
  EXPECT_GT(mark.y, handle.y + 1.0f) << "above the handle";

  // Press on the stick and drag to its right edge: the driver walks towards the car.
  engine::UIRect stick;
  ASSERT_TRUE(ui.screenRect(at("Canvas/WalkControls/Stick"), stick));
  const engine::Vector2 centre = stick.center();
  Input::get().queue(engine::InputEvent::mouseMove(centre));
  Input::get().queue(engine::InputEvent::mouseDown(0, centre));
  step();
  Input::get().queue(engine::InputEvent::mouseMove({centre.x + stick.width / 2, centre.y}));
  step(2);
  EXPECT_NEAR(Input::controls().stick().x, 1.0f, 1e-3f);
  EXPECT_NEAR(Input::controls().stick().y, 0.0f, 1e-3f);
  ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8)) << "the driver reached the door";
  Input::get().queue(engine::InputEvent::mouseUp(0, {centre.x + stick.width / 2, centre.y}));
  step(2);
  EXPECT_EQ(Input::controls().stick(), engine::Vector2(0, 0)) << "letting go centres the stick";
  EXPECT_FALSE(shown("DoorMarker/Marker")) << "the marker goes once the boarding starts";
  ASSERT_TRUE(runUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }, 15)) << "seated";
  step();
  EXPECT_TRUE(level->CountdownStarted);
  EXPECT_EQ(errors(), "");
}

// The walking hint tells the player to walk to the car's door while they walk the driver, and
// goes while the driver gets in or out (before, "Walk to the car's door" stayed up while the
// driver opened the door and sat down, until the countdown); on foot again it comes back.
TEST_F(PlaythroughTest, TheWalkingHintShowsOnlyWhileThePlayerWalks) {
  startLevel(CurrentMode::CareerMode, 1);
  auto hintShown = [] {
    GameObject* hint = at("Canvas/WalkControls/Hint");
    return hint && hint->activeInHierarchy() && hint->GetComponent<engine::Text>()->enabled();
  };
  tap("Canvas/LineUpUi/Select");
  step();
  auto* drive = at("DriverA")->GetComponent<DriveVehicle>();
  EXPECT_TRUE(hintShown()) << "walking to the car";
  Input::controls().setStick({1, 0});
  ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8)) << "the driver reached the door";
  Input::controls().setStick({0, 0});
  bool shownWhileBoarding = false;
  ASSERT_TRUE(runUntil(
      [&] {
        shownWhileBoarding |= hintShown();
        return drive->playerCarStatus == PlayerCarStatus::Sit;
      },
      15));
  EXPECT_FALSE(shownWhileBoarding) << "the hint stayed up while the driver got in";

  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Controlls/GetOut"); }, 20)) << "driving";
  tap("Canvas/Controlls/GetOut");
  ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar && drive->playerCarStatus != PlayerCarStatus::Sit; }, 5));
  bool shownWhileGettingOut = false;
  ASSERT_TRUE(runUntil(
      [&] {
        if (!drive->gettingOnCar) return true;
        shownWhileGettingOut |= hintShown();
        return false;
      },
      10))
      << "on foot again";
  step();
  EXPECT_FALSE(shownWhileGettingOut) << "the hint showed while the driver got out";
  // Out at the door the GET IN prompt is up, and "Walk to the car's door" is not said beside it;
  // walking away from the car brings the hint back.
  EXPECT_TRUE(shown("Canvas/GetIn")) << "the get-in prompt at the door";
  EXPECT_FALSE(hintShown()) << "at the door with the get-in prompt";
  Input::controls().setStick({-1, 0});
  ASSERT_TRUE(runUntil([&] { return !shown("Canvas/GetIn"); }, 5)) << "away from the door";
  Input::controls().setStick({0, 0});
  step();
  EXPECT_TRUE(hintShown()) << "on foot away from the car";
  EXPECT_EQ(errors(), "");
}

}  // namespace

// Level set-up: the chosen level kept and the others destroyed, the car at the spawn, the
// clock started or hidden, the coin panel in free mode, the dialogs hidden.
#include <gtest/gtest.h>

#include "gameplay/CarDetector.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

TEST_F(LevelFixture, KeepsTheChosenLevelAndDestroysTheOthers) {
  load(CurrentMode::CareerMode, 2);
  EXPECT_EQ(named("Level1"), nullptr);
  EXPECT_EQ(named("Level3"), nullptr);
  ASSERT_NE(named("Level2"), nullptr);
  EXPECT_TRUE(named("Level2")->activeSelf());
  // The other modes' levels are not in play and are left as the scene has them.
  EXPECT_NE(named("FreeLevel1"), nullptr);
  EXPECT_EQ(gc->currentLevel, 2);
  // The list keeps its three entries although two of the level objects are gone, so level n can
  // still be found at index n - 1.
  EXPECT_EQ(gc->Levels.size(), 3u);
  EXPECT_EQ(gc->Level_No_Text->text, "2");
  EXPECT_EQ(gm().Objectives, 0);  // level 2 has no objectives
}

TEST_F(LevelFixture, PlacesTheChosenCarExactlyAtTheSpawn) {
  // The last argument picks the car by its index, so 1 means Car1. Picking a car other than the
  // first shows that the choice is really used.
  load(CurrentMode::CareerMode, 1, 1);
  engine::GameObject* car = named("Car1");
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->activeSelf());
  EXPECT_FALSE(named("Car0")->activeSelf());  // the other car is left as the scene has it
  EXPECT_TRUE(engine::Approximately(car->transform()->position(), engine::Vector3(1, 2, 3)));
  EXPECT_TRUE(engine::Approximately(car->transform()->rotation(), engine::Euler(0, 90, 0)));
  // Both controllers have to refer to the same car, since one handles the level and the other the
  // player.
  EXPECT_EQ(gc->player.get(), car);
  EXPECT_EQ(gp->PlayerCar.get(), car);
  EXPECT_EQ(gp->spawnPoint.get(), named("Spawn")->transform());
}

// Level 2 carries a budget of 10 but is untimed: its time stays at 10 and its text empty, which
// shows that the budget alone does not start a clock.
struct ClockCase {
  int level;
  bool timed;
  float budget;
  const char* firstDisplay;
};

class LevelClockSetup : public LevelFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(LevelClockSetup, StartsOrHidesTheClock) {
  const ClockCase& c = GetParam();
  load(CurrentMode::CareerMode, c.level);
  EXPECT_EQ(gc->isTimerEnabled, c.timed);
  EXPECT_EQ(active(gc->Game_Elements.Timer), c.timed);
  EXPECT_EQ(gc->IsInvoking("GameTimer"), c.timed);
  // The first tick runs at once, so a timed level already shows one second less.
  EXPECT_FLOAT_EQ(gc->LevelTime, c.timed ? c.budget - 1 : c.budget);
  EXPECT_EQ(gc->Game_Elements.Timer_txt->text, c.firstDisplay);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelClockSetup,
                         ::testing::Values(ClockCase{1, true, 20, "00:19"}, ClockCase{2, false, 10, ""},
                                           ClockCase{3, true, 90, "01:29"}));

TEST_F(LevelFixture, FreeModeShowsTheSavedCoins) {
  // Set before the load, because the panel's text is filled in during set-up.
  SaveData::Instance->Coins = 1234;
  load(CurrentMode::FreeMode, 1);
  EXPECT_TRUE(active(gc->CoinObj));
  EXPECT_EQ(gc->CoinTxt->text, "1234");
  EXPECT_TRUE(named("FreeLevel1")->activeSelf());
}

TEST_F(LevelFixture, OtherModesLeaveTheCoinPanelAsTheSceneHasIt) {
  SaveData::Instance->Coins = 1234;
  load(CurrentMode::CarStuntMode, 1);
  EXPECT_FALSE(active(gc->CoinObj));
  // The text still holds what the scene file put there, so set-up wrote nothing to it, not even
  // the 1234 that was saved.
  EXPECT_EQ(gc->CoinTxt->text, "scene");
  EXPECT_TRUE(named("StuntLevel1")->activeSelf());
}

TEST_F(LevelFixture, HidesTheDialogsAndStartsAtFullSpeed) {
  // A zero time scale and a recorded loss are what a lost level leaves behind. Set-up has to clear
  // both, or the new level would begin frozen and already lost.
  engine::Time::setTimeScale(0);
  gm().GameStatus = GameManager::kLost;
  load(CurrentMode::CareerMode, 1);
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  for (const char* dialog : {"LevelComplete", "FinalComplete", "LevelFailed", "LoadingScreen", "PauseMenu"})
    EXPECT_FALSE(active(dialog)) << dialog;
  // The counter is filled from the level itself, which has three objectives.
  EXPECT_EQ(gm().Objectives, 3);
}

TEST_F(LevelFixture, CreatesTheEffectsSourceUnderTheSfxController) {
  load(CurrentMode::CareerMode, 1);
  engine::GameObject* fx = gc->FX_AudioSource.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->name(), "FX_AudioSource");
  // As a child of the SFX controller the source follows it and is destroyed along with it.
  EXPECT_EQ(fx->transform()->parent(), named("SFXController")->transform());
  EXPECT_TRUE(engine::Approximately(fx->transform()->position(), engine::Vector3(5, 1, 0)));
  ASSERT_NE(fx->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_EQ(fx->GetComponent<engine::AudioSource>()->priority, 128);
  EXPECT_EQ(gc->AudioSource_Parent.get(), named("SFXController"));
}

TEST_F(LevelFixture, LoadsTheSavedProgressOnTheFirstScene) {
  // Clearing the flag and the progress recreates the state at program start. The load then has to
  // create the progress itself, since later set-up steps read from it.
  gm().Initialized = false;
  SaveData::Instance.reset();
  load(CurrentMode::CareerMode, 1);
  EXPECT_TRUE(gm().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
}

}  // namespace

namespace {

TEST_F(LevelFixture, EnableControlsShowsTheSpeedometerPanelOfTheCarDetector) {
  load(CurrentMode::CareerMode, 1);
  engine::GameObject* panel = engine::GameObject::Create("SpeedPanel");
  engine::GameObject* readout = engine::GameObject::Create("SpeedText");
  // The detector refers to the text alone. EnableControls has to go from that text up to its
  // parent to find the panel it should show.
  readout->transform()->SetParent(panel->transform());
  auto* speed = readout->AddComponent<engine::Text>();
  auto* detector = gc->player->AddComponent<CarDetector>();
  detector->SpeedTxt = speed;
  // Gives the newly added components a frame to start before the panel is hidden, so the panel is
  // hidden when EnableControls is called.
  step();
  panel->SetActive(false);
  gc->EnableControls();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(active(gc->Game_Elements.Hud));
  EXPECT_TRUE(gc->engineSound->isPlaying());
  gc->DisableControls();
  EXPECT_FALSE(active(gc->Game_Elements.Hud));
  EXPECT_FALSE(active(gc->Game_Elements.Controlls));
}

}  // namespace

namespace {

TEST_F(LevelFixture, ChangeCarCamSwitchesTheVehicleCameraToItsNextView) {
  load(CurrentMode::CareerMode, 1);
  auto* carCamera = named("RCCCamera")->GetComponent<engine::CarCamera>();
  ASSERT_NE(carCamera, nullptr);
  const int views = static_cast<int>(carCamera->views.size());
  // With a single view the index could not change, and the wrap-around below would prove nothing.
  ASSERT_GT(views, 1);
  gc->ChangeCarCam();
  EXPECT_EQ(carCamera->viewIndex, 1);
  // One call has been made already, so views - 1 more complete the round. With three views the
  // index goes 1, 2, 0.
  for (int i = 1; i < views; ++i) gc->ChangeCarCam();
  EXPECT_EQ(carCamera->viewIndex, 0);
}

}  // namespace

namespace {

// A scene with one broken need, and a part of the error text that has to name the field at fault.
struct BadScene {
  const char* scene;
  const char* message;
};

class LevelSceneChecks : public LevelFixture, public ::testing::WithParamInterface<BadScene> {};

TEST_P(LevelSceneChecks, RefusesASceneThatBreaksTheLevelsNeedsNamingTheField) {
  // Caught by hand because the text matters: it has to name both the scene and the field. If the
  // load succeeds, FAIL ends the test before the handler is reached.
  try {
    eng->scenes().loadNow(GetParam().scene);
    FAIL() << "loaded " << GetParam().scene;
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(GetParam().scene), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

// The camera case also checks the needed and the actual count, 3 and 2; the other two ask for the
// field's name alone.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelSceneChecks,
    ::testing::Values(BadScene{"LevelBadCameras", "_GameController.cutsceneCamera: the countdown needs at least 3 cameras (has 2)"},
                      BadScene{"LevelNoMusic", "_GameController.SFX_Elements.BGMusic"},
                      BadScene{"LevelNoSky", "GamePlayController.skyBoxes"}));

}  // namespace

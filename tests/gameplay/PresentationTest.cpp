// Gameplay presentation: chances and respawn, the sky box, the driver hand-over, the end
// cut-scene's car, paint and driver, finish triggers, the walking driver's kill zone and the
// show-room camera orbit.
#include <gtest/gtest.h>

#include "framework/ScreenFader.h"
#include "gameplay/CamRotate.h"
#include "gameplay/CarComponents.h"
#include "gameplay/CharacterTrigger.h"
#include "gameplay/EndCutSceneHandler.h"
#include "platform/character/ThirdPersonCamera.h"
#include "gameplay/Finish.h"
#include "gameplay/CharacterSelection.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

using engine::LogLevel;

// Finds a collider by object name, so that a test can hand it straight to OnTriggerEnter without
// moving anything. The first object with the name decides: the result is null if it has no
// collider, and also if no object has that name.
engine::Collider* colliderOf(const std::string& name) {
  for (engine::GameObject* o : engine::loadedObjects(true))
    if (o->name() == name) return o->GetComponent<engine::Collider>();
  return nullptr;
}

// ---- chances and respawn ----

TEST_F(LevelFixture, ThreeKillZonesUseTheChancesAndTheLastLosesButStillRespawns) {
  load(CurrentMode::CareerMode, 1);
  EXPECT_EQ(gp->ChancesText->text, "3");
  engine::GameObject* car = gp->PlayerCar.get();
  ASSERT_NE(car, nullptr);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // Displaced, and given a velocity below, so that the checks after the loop prove that the
    // respawn resets position and motion.
    car->transform()->setPosition({7, -20, 9});
    car->GetComponent<engine::Rigidbody>()->setVelocity({3, -4, 5});
    // The order a kill zone needs: the chance is taken first, then the car is put back, which
    // happens even when the third chance has just lost the level.
    gp->UpdateChances();
    gp->ReSpawnCar();
    shown.push_back(gp->ChancesText->text);
    // The count goes 3, 2, 1, 0, so only the third pass (i = 2) may set the status.
    if (i < 2) {
      EXPECT_FALSE(gm().GameStatus.has_value());
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(gm().GameStatus, GameManager::kLost);
  // No checkpoint was passed: back at the level's spawn, still, turned as the spawn is.
  EXPECT_TRUE(engine::Approximately(car->transform()->position(), engine::Vector3(1, 2, 3)));
  EXPECT_TRUE(engine::Approximately(car->transform()->rotation(), engine::Euler(0, 90, 0)));
  EXPECT_TRUE(engine::Approximately(car->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3(0)));
  // Further contacts go below zero without a second loss report.
  engine::LogCapture log;
  // The capture starts after the loop, so only this fourth contact can add to the log.
  gp->UpdateChances();
  EXPECT_EQ(gp->Chances, -1);
  EXPECT_EQ(log.count(LogLevel::Warning, "Game loose being called multiple times !"), 0);
}

TEST_F(LevelFixture, RespawnFollowsTheLastCheckpoint) {
  load(CurrentMode::CareerMode, 1);
  engine::GameObject* checkpoint = engine::GameObject::Create("CheckPoint");
  checkpoint->transform()->setPosition({4, 5, 6});
  // Set directly, in place of driving through a checkpoint.
  gp->spawnPoint = checkpoint->transform();
  // The respawn must also bring back a car that was switched off, not just move it.
  gp->PlayerCar->SetActive(false);
  gp->ReSpawnCar();
  EXPECT_TRUE(gp->PlayerCar->activeSelf());
  EXPECT_TRUE(engine::Approximately(gp->PlayerCar->transform()->position(), engine::Vector3(4, 5, 6)));
}

TEST_F(LevelFixture, StartHidesTheControlsAndPicksASkyBox) {
  load(CurrentMode::CareerMode, 1);
  for (auto& c : gp->controls) EXPECT_FALSE(active(c));
  auto sky = engine::RenderSettings::skybox();
  ASSERT_NE(sky, nullptr);
  bool fromList = false;
  // The comparison binds tighter than |=, so the flag becomes true as soon as one list entry is
  // the chosen sky box. Which entry it is stays open.
  for (auto& m : gp->skyBoxes) fromList |= m == sky;
  EXPECT_TRUE(fromList);
}

TEST_F(LevelFixture, EnableControlsShowsControlsCameraAndEngine) {
  load(CurrentMode::CareerMode, 1);
  gp->EnableControls();
  // Long enough for the switch even when it waits for the middle of a 1 s screen fade, as in the
  // next test.
  runFor(1.2f);
  for (auto& c : gp->controls) EXPECT_TRUE(active(c));
  EXPECT_TRUE(named("RigCamera")->GetComponent<engine::Camera>()->enabled());
  EXPECT_TRUE(gp->engineSound->isPlaying());
  // The reverse path: completing the level must undo the controls and the camera.
  gp->LevelComplete();
  runFor(1.2f);
  for (auto& c : gp->controls) EXPECT_FALSE(active(c));
  EXPECT_FALSE(named("RigCamera")->GetComponent<engine::Camera>()->enabled());
}

TEST_F(LevelFixture, ControlsChangeBetweenTheHalvesOfTheScreenFade) {
  load(CurrentMode::CareerMode, 1);
  engine::GameObject* overlay = engine::GameObject::Create("Fader");
  overlay->AddComponent<engine::Image>();
  overlay->AddComponent<ScreenFader>();
  // One step lets the new component start before its instance is checked; without an instance the
  // fade timing below would not be exercised.
  step();
  ASSERT_NE(ScreenFader::Instance(), nullptr);
  gp->EnableControls();
  // The 1 s fade has its middle at 0.5 s. At 0.4 s nothing may have changed yet, and 0.7 s later,
  // at 1.1 s, the change must be visible.
  runFor(0.4f);  // still covering the screen
  EXPECT_FALSE(active(gp->controls[0]));
  runFor(0.7f);  // past the middle of the 1 s fade
  EXPECT_TRUE(active(gp->controls[0]));
  EXPECT_TRUE(gp->engineSound->isPlaying());
  gp->LevelComplete();
  runFor(0.4f);
  // Completion goes through the same fade, so the controls stay visible until the screen is
  // covered.
  EXPECT_TRUE(active(gp->controls[0]));
  runFor(0.7f);
  EXPECT_FALSE(active(gp->controls[0]));
}

TEST_F(LevelFixture, SelectCharacterHandsTheLineUpChoiceToTheGameState) {
  load(CurrentMode::CareerMode, 1);  // the line-up stands at character 2
  engine::GameObject* zone = engine::GameObject::Create("SitZone");
  // Starts inactive, so finding it active later is the work of SelectCharacter.
  zone->SetActive(false);
  gp->PlayerCar->AddComponent<CarComponents>()->sitZone = zone;
  engine::GameObject* cam = engine::GameObject::Create("CharacterCam");
  // The follow camera gets its target in the same call; the check below expects the chosen
  // driver's transform there.
  auto* follow = cam->AddComponent<engine::ThirdPersonCamera>();
  gp->CharacterCam = cam;
  gp->SelectCharacter();
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_EQ(gm().CurrentCharacter, 2);
  EXPECT_EQ(follow->target.get(), engine::GameObject::Find("Driver2")->transform());
  EXPECT_TRUE(active("Driver2"));
  // Only the chosen driver may remain: the other one, the line-up and its buttons are all switched
  // off.
  EXPECT_FALSE(active("Driver0"));
  EXPECT_FALSE(active("LineUp"));
  EXPECT_FALSE(active("LineUpUi"));
  EXPECT_TRUE(active("WalkControls"));
}

// ---- end cut-scene ----

struct CutCase {
  // The choice made before the cut-scene: car goes to load(), paint to CurrentMat and character to
  // CurrentCharacter.
  int car, paint, character;
  const char* shownCar;
  const char* shownDriver;  // empty: none of the listed drivers
  // What CurrentCharacter and CurrentMat_Char must hold afterwards, because the cut-scene writes
  // its own result back into the game state.
  int characterAfter, outfitAfter;
  const char* paintName;
  const char* outfitName;  // empty: no outfit applied
};

// Uses WithParamInterface rather than TestWithParam, because LevelFixture already brings the test
// base class and TestWithParam would add a second one.
class EndCutScene : public LevelFixture, public ::testing::WithParamInterface<CutCase> {};

TEST_P(EndCutScene, ShowsTheChosenCarPaintAndDriver) {
  const CutCase& c = GetParam();
  load(CurrentMode::CareerMode, 1, c.car);
  // Paint and character must be set before "EndCutA" is activated, since the handler has finished
  // its choice after the single step that follows.
  gm().CurrentMat = c.paint;
  gm().CurrentCharacter = c.character;
  named("EndCutA")->SetActive(true);
  step();
  EXPECT_TRUE(active(c.shownCar));
  EXPECT_TRUE(active(c.shownDriver));
  EXPECT_EQ(gm().CurrentCharacter, c.characterAfter);
  EXPECT_EQ(gm().CurrentMat_Char, c.outfitAfter);
  // The second car's body stands for any index other than 0, which fits the two cars used in the
  // table.
  const std::string body = c.car == 0 ? "CutBody0" : "CutBody1";
  EXPECT_EQ(named(body)->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(), c.paintName);
  if (*c.outfitName) {
    const std::string driverBody = std::string(c.shownDriver) + "Body";
    EXPECT_EQ(named(driverBody)->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(), c.outfitName);
  }
}

// With car 0 the four characters map onto two drivers with two outfits each: driver = character %
// 2 and outfit = character / 2. Character 3, for example, becomes driver 1 in outfit 1, and
// character 2 becomes driver 0 in outfit 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, EndCutScene,
    ::testing::Values(CutCase{0, 0, 0, "CutCar0", "CutDriverA", 0, 0, "#ff0000", "#111111"},
                      CutCase{0, 1, 1, "CutCar0", "CutDriverB", 1, 0, "#0000ff", "#333333"},
                      CutCase{0, 0, 2, "CutCar0", "CutDriverA", 0, 1, "#ff0000", "#222222"},
                      CutCase{0, 1, 3, "CutCar0", "CutDriverB", 1, 1, "#0000ff", "#444444"},
                      // A car without a driver list shows the handler's own character, no outfit.
                      CutCase{1, 1, 2, "CutCar1", "CutChar2", 2, 0, "#ffff00", ""}));

TEST_F(LevelFixture, LevelCompletePlaysTheCutSceneAndItsReportWinsTenSecondsLater) {
  load(CurrentMode::CareerMode, 1);
  // The level begins with three objectives. Two reports leave one, so the report made by the
  // cut-scene is the one that wins.
  gm().TaskComplete();
  gm().TaskComplete();
  ASSERT_EQ(gm().Objectives, 1);
  engine::LogCapture log;
  gc->EnableControls();
  gc->LevelComplete();
  EXPECT_EQ(log.countExact("ActiveEndCutScene"), 1);
  EXPECT_FALSE(active(gc->Game_Elements.Hud));
  EXPECT_FALSE(active(gc->player));
  // Comparing two bools for inequality is an exclusive or, so neither variant or both together
  // would fail.
  EXPECT_NE(active("EndCutA"), active("EndCutB"));  // exactly one of the two
  step();
  EXPECT_TRUE(gc->LevelCelebrate->GetComponent<engine::AudioSource>()->isPlaying());
  // Stays just below the 10 s delay; the 0.3 s that follow take the total to a little over 10.1 s.
  runFor(9.8f);
  EXPECT_EQ(gm().Objectives, 1);
  runFor(0.3f);
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_TRUE(gc->levelWon());
  EXPECT_TRUE(active(gc->Game_Elements.LevelVictory));
}

TEST_F(LevelFixture, EndCutScenePickIsUniformOverItsVariants) {
  int a = 0;
  for (int run = 0; run < 40; ++run) {
    // The old engine is destroyed first. Assigning the new one alone would construct it while the
    // old one still existed.
    eng.reset();
    engine::EngineOptions options;
    // Fixed seeds 1000 to 1039 give a different draw in each run yet the same overall result every
    // time the test is executed.
    options.seed = 1000u + run;
    eng = std::make_unique<engine::Engine>(options);
    eng->scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
    load(CurrentMode::CareerMode, 1);
    gc->ActiveEndCutScene();
    a += active("EndCutA") ? 1 : 0;
  }
  // 40 even draws average 20 with a standard deviation of about 3.2, so the accepted range of 9 to
  // 31 reaches more than three deviations to each side.
  EXPECT_GT(a, 8);
  EXPECT_LT(a, 32);
}

// ---- triggers ----

TEST_F(LevelFixture, FinishReportsOnlyForThePlayersCar) {
  load(CurrentMode::CareerMode, 1);
  auto* carCamera = named("RCCCamera")->GetComponent<engine::CarCamera>();
  // The camera needs a target beforehand, or the null target expected at the end would mean
  // nothing.
  carCamera->SetTarget(gc->player->AddComponent<engine::CarController>());
  ASSERT_EQ(engine::VehicleRegistry::Instance().activePlayerCamera(), carCamera);
  Finish* finish = named("FinishTrigger")->GetComponent<Finish>();
  // The handler is called directly, first with an object that must not count: objectives, effect
  // and camera target all stay as they were.
  finish->OnTriggerEnter(colliderOf("Prop"));
  EXPECT_EQ(gm().Objectives, 3);
  EXPECT_FALSE(active("FinishFx"));
  EXPECT_NE(carCamera->target(), nullptr);
  finish->OnTriggerEnter(colliderOf("Car0Body"));  // a child collider of the car tagged "Player"
  EXPECT_EQ(gm().Objectives, 2);
  EXPECT_TRUE(active("FinishFx"));
  EXPECT_EQ(carCamera->target(), nullptr);  // the vehicle camera stops following
}

TEST_F(LevelFixture, WalkingDriverInAKillZoneLosesAtOnceWithoutAChance) {
  load(CurrentMode::CareerMode, 1);
  CharacterTrigger* walker = named("Walker")->GetComponent<CharacterTrigger>();
  // Something harmless first: the status must stay empty, so the loss below is due to the kill
  // zone alone.
  walker->OnTriggerEnter(colliderOf("Prop"));
  EXPECT_FALSE(gm().GameStatus.has_value());
  walker->OnTriggerEnter(colliderOf("KillZone"));
  EXPECT_EQ(gm().GameStatus, GameManager::kLost);
  EXPECT_EQ(gp->Chances, 3);
}

// ---- show-room camera ----

TEST_F(LevelFixture, CamRotateIdlesAtAQuarterDegreePerFrameAndNarrowsTheView) {
  load(CurrentMode::CareerMode, 1);
  CamRotate* orbit = named("ShowroomCamera")->GetComponent<CamRotate>();
  engine::Camera* cam = named("ShowroomCamera")->GetComponent<engine::Camera>();
  // Time for the spin and the field of view to settle at their idle values.
  runFor(10.0f);
  EXPECT_NEAR(orbit->x, 0.25f, 1e-3f);
  EXPECT_NEAR(cam->fieldOfView, 45.0f, 0.05f);
  // The orbit keeps the distance to the car and turns about the world up axis.
  engine::Vector3 p = orbit->transform()->position();
  // Height is dropped to measure the horizontal radius on its own. A turn about the world up axis
  // keeps both this radius and the height.
  EXPECT_NEAR(glm::length(engine::Vector3(p.x, 0, p.z)), 10.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
}

TEST_F(LevelFixture, CamRotateDragSpinsFasterAndWidensTheView) {
  load(CurrentMode::CareerMode, 1);
  CamRotate* orbit = named("ShowroomCamera")->GetComponent<CamRotate>();
  engine::Camera* cam = named("ShowroomCamera")->GetComponent<engine::Camera>();
  // Lets the view narrow towards its idle 45 degrees first, so that the widening caused by the
  // drag is clear.
  runFor(5.0f);
  engine::Input& input = engine::Input::get();
  engine::Vector2 finger{400, 300};
  input.queue(engine::InputEvent::touchBegin(0, finger));
  // The touch is processed in a step of its own, so the first move has an earlier finger position
  // to be measured against.
  step();
  for (int i = 0; i < 120; ++i) {
    finger.x -= 30;  // far past the clamp: -2 px counts
    input.queue(engine::InputEvent::touchMove(0, finger));
    step();
  }
  // The 120 steps are enough for the spin to settle at its limit; moving 30 px a step gives no
  // more than the clamped amount.
  EXPECT_NEAR(orbit->x, -10.0f, 0.1f);
  EXPECT_GT(cam->fieldOfView, 55.0f);
  // A resting finger leaves both as they are.
  const float x = orbit->x, fov = cam->fieldOfView;
  // No event is queued, so the finger is down but still. Neither the idle return nor the drag may
  // act in these steps.
  step(3);
  EXPECT_FLOAT_EQ(orbit->x, x);
  EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
  input.queue(engine::InputEvent::touchEnd(0, finger));
  step(2);
  // Once the finger is lifted, spin and view must return to the same idle values as in the test
  // above.
  runFor(10.0f);
  EXPECT_NEAR(orbit->x, 0.25f, 1e-3f);
  EXPECT_NEAR(cam->fieldOfView, 45.0f, 0.1f);
}

}  // namespace

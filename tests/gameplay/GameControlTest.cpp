/*
 * Checks the scene's input manager and camera manager: how they are found through their static
 * pointers, and how get-in and get-out presses are rationed. An accepted press sets the static
 * driving flag and starts a three-second timer; until later frames have run it down to zero,
 * further presses are dropped. The scene tests share a fixture that loads both managers and steps
 * one frame before use. The last test creates managers by hand to follow the static pointer
 * through replacement and destruction.
 */
#include <gtest/gtest.h>

#include "gameplay/AIContoller.h"
#include "gameplay/GameControl.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SceneManagers : public ::testing::Test {
 protected:
  // The search path has to be known before the scene is loaded by name. A failed assertion here
  // keeps the test body from running, so the tests can use input without checking it.
  void SetUp() override {
    engine.scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
    engine.scenes().loadNow("DriverEntryManagers");
    engine.step(kFrame);
    input = GameControl::manager.get();
    ASSERT_NE(input, nullptr);
  }
  engine::Engine engine;
  GameControl* input = nullptr;
};

TEST_F(SceneManagers, BothManagersComeFromTheSceneWithTheirValues) {
  EXPECT_EQ(input->gameObject()->name(), "GameControl");
  EXPECT_EQ(input->controlMode, ControlMode::touch);
  ASSERT_NE(input->getInVehicle.get(), nullptr);
  EXPECT_EQ(input->getInVehicle->name(), "GetInButton");
  EXPECT_TRUE(GameControl::driving) << "a new input manager asks to drive";

  AIContoller* cams = AIContoller::manager.get();
  ASSERT_NE(cams, nullptr);
  ASSERT_NE(cams->vehicleCamera.get(), nullptr);
  EXPECT_EQ(cams->vehicleCamera->gameObject()->name(), "VehicleCamera");
  ASSERT_NE(cams->playerCamera.get(), nullptr);
  EXPECT_EQ(cams->playerCamera->gameObject()->name(), "CharacterCamera");
}

// Traces one lock: the press sets 3, after 2.9 s about 0.1 is left, and another 0.2 s would reach
// -0.1 if the timer were not stopped at 0.
TEST_F(SceneManagers, PressesAreTakenOnlyThreeSecondsApart) {
  input->GetOutVehicle();
  EXPECT_FALSE(GameControl::driving);
  EXPECT_FLOAT_EQ(input->drivingTimer, 3);
  input->GetInVehicle();  // at once: ignored
  EXPECT_FALSE(GameControl::driving);
  engine.runFor(2.9f, kFrame);
  input->GetInVehicle();  // 2.9 s later: still ignored
  EXPECT_FALSE(GameControl::driving);
  EXPECT_GT(input->drivingTimer, 0);
  engine.runFor(0.2f, kFrame);
  EXPECT_EQ(input->drivingTimer, 0) << "counts down to exactly 0, never below";
  input->GetInVehicle();
  EXPECT_TRUE(GameControl::driving);
  EXPECT_FLOAT_EQ(input->drivingTimer, 3);
  // A second get-in within the 3 s changes nothing, not even the timer.
  engine.runFor(1, kFrame);
  float left = input->drivingTimer;
  input->GetInVehicle();
  EXPECT_FLOAT_EQ(input->drivingTimer, left);
}

// Five seconds at scale 0 take nothing off the timer. Two seconds at scale 0.5 are one second of
// game time, so 3 becomes 2.
TEST_F(SceneManagers, TheTimerRunsOnGameTime) {
  input->GetInVehicle();
  engine::Time::setTimeScale(0);
  engine.runFor(5, kFrame);
  EXPECT_FLOAT_EQ(input->drivingTimer, 3) << "a paused game does not count";
  engine::Time::setTimeScale(0.5f);
  engine.runFor(2, kFrame);
  EXPECT_NEAR(input->drivingTimer, 2, 1e-3);
  engine::Time::setTimeScale(1);
}

// These methods are looked up by their exact spelling, so renaming one breaks such callers without
// a compile error. Driving is true beforehand, so false after the step shows that the invoked
// press arrived.
TEST_F(SceneManagers, TheButtonsReachThePressesByName) {
  const engine::MethodDesc* out = GameControl::staticType().findMethod("GetOutVehicle");
  const engine::MethodDesc* in = GameControl::staticType().findMethod("GetInVehicle");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  input->Invoke("GetOutVehicle", 0);
  engine.step(kFrame);
  EXPECT_FALSE(GameControl::driving);
}

TEST(GameControlLife, TheLatestManagerIsTheOneAndAGoneOneReadsNull) {
  engine::Engine engine;
  // Cleared first, so that the true read below can only come from creating the manager.
  GameControl::driving = false;
  auto* first = engine::GameObject::Create("First")->AddComponent<GameControl>();
  EXPECT_EQ(GameControl::manager.get(), first);
  EXPECT_TRUE(GameControl::driving);
  auto* second = engine::GameObject::Create("Second")->AddComponent<GameControl>();
  EXPECT_EQ(GameControl::manager.get(), second);
  // The first manager is still alive here, yet the pointer reads null: it does not fall back to an
  // earlier one.
  engine::GameObject::Destroy(second->gameObject());
  engine.step(kFrame);
  EXPECT_EQ(GameControl::manager.get(), nullptr);

  auto* cams = engine::GameObject::Create("Cams")->AddComponent<AIContoller>();
  EXPECT_EQ(AIContoller::manager.get(), cams);
}

}  // namespace

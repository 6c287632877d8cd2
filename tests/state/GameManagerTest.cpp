/*
 * Checks how GameManager changes its state and how those changes reach the level controller in the
 * scene. The fixture builds an engine, puts a recording controller on an object tagged
 * "GameController", and resets the single GameManager before and after each test, since that
 * instance outlives them. TaskComplete and GameLoose change the state first and then land in
 * OnLevelCheck, which copies the state as it stands at that moment, so the tests can check the
 * order as well as the result. Other tests replace or remove the controller to show that it is
 * looked up anew per call.
 */
#include "state/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Core.h"
#include "state/LevelController.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Stands in for the gameplay scene's level controller: records what GameManager showed it.
class StandInLevelController : public engine::Component, public LevelController {
  ENGINE_COMPONENT(StandInLevelController, engine::Component)
 public:
  struct Check {
    int reasonIndex;
    int objectives;
    std::optional<std::string> status;
  };
  std::vector<Check> checks;
  // Reads the singleton during the call rather than after it, so a Check shows what GameManager
  // had already set when it called.
  void OnLevelCheck(int reasonIndex) override {
    const GameManager& gm = GameManager::Instance();
    checks.push_back({reasonIndex, gm.Objectives, gm.GameStatus});
  }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(StandInLevelController)

namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetToDefaults();
    auto* holder = engine::GameObject::Create("Controllers");
    holder->setTag("GameController");
    controller = holder->AddComponent<StandInLevelController>();
  }
  void TearDown() override { GameManager::ResetToDefaults(); }

  // Each test has its own engine: as a member it is built before SetUp creates the object in it
  // and destroyed after TearDown.
  engine::Engine engine;
  StandInLevelController* controller = nullptr;
  GameManager& gm = GameManager::Instance();
};

}  // namespace

TEST(GameManager, StartsWithTheDefaultsAndIsOneInstance) {
  // There is no fixture here, so the test resets the shared instance itself rather than rely on
  // what ran before it.
  GameManager::ResetToDefaults();
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_FALSE(gm.CareerMode);
  EXPECT_FALSE(gm.FreeMode);
  EXPECT_FALSE(gm.CarStuntMode);
  EXPECT_EQ(gm.SoundVal, 1.0f);
  EXPECT_EQ(gm.currentmode, CurrentMode::CareerMode);
  EXPECT_FALSE(gm.Initialized);
  EXPECT_TRUE(gm.isSoundOn);
  EXPECT_TRUE(gm.isLeftRightControlls);
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_EQ(gm.CurrentPlayer, 0);
  EXPECT_EQ(gm.CurrentMat, 0);
  EXPECT_EQ(gm.CurrentMat_Char, 0);
  EXPECT_EQ(gm.CurrentCharacter, 0);
  EXPECT_FALSE(gm.GameStatus.has_value());
  EXPECT_EQ(gm.Objectives, 0);
  EXPECT_FALSE(gm._FieldViewBool);
  EXPECT_EQ(gm.SessionStatus, 0);
  // The numbers behind the enum are pinned as well, so reordering its members fails here.
  EXPECT_EQ(static_cast<int32_t>(CurrentMode::FreeMode), 1);
  EXPECT_EQ(static_cast<int32_t>(CurrentMode::CarStuntMode), 2);
}

TEST_F(GameManagerTest, TaskCompleteCountsOffBeforeTheLevelCheck) {
  struct Case {
    int before;
    int after;
  };
  // From 2 the count drops to 1 and from 1 to 0; at 0 it stays there instead of going to -1.
  for (Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
    controller->checks.clear();
    gm.Objectives = c.before;
    gm.TaskComplete();
    EXPECT_EQ(gm.Objectives, c.after) << c.before;
    ASSERT_EQ(controller->checks.size(), 1u) << "the level check runs even at 0";
    EXPECT_EQ(controller->checks[0].objectives, c.after) << "the count is lowered before the check";
    EXPECT_EQ(controller->checks[0].reasonIndex, 0);
  }
}

TEST_F(GameManagerTest, SecondLossIsIgnoredWithOneWarning) {
  LogCapture log;
  gm.Objectives = 3;
  gm.GameLoose(0);
  // The status is already "Loose", so this call logs the warning and never reaches the controller.
  gm.GameLoose(0);
  ASSERT_EQ(controller->checks.size(), 1u);
  EXPECT_EQ(controller->checks[0].status, "Loose") << "the status is set before the check";
  EXPECT_EQ(gm.GameStatus, "Loose");
  EXPECT_EQ(log.countExact("Game loose being called multiple times !"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "Game loose being called multiple times !"), 1);
}

TEST_F(GameManagerTest, LossIsAcceptedAgainAfterARevive) {
  gm.GameLoose(0);
  gm.GameStatus.reset();  // what a revive does
  // Opened only after the first loss, so the line count below covers the second one alone.
  LogCapture log;
  gm.GameLoose(7);
  ASSERT_EQ(controller->checks.size(), 2u);
  EXPECT_EQ(controller->checks[1].reasonIndex, 7) << "the reason is handed on";
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(GameManagerTest, PauseAndResumeSetTheControllersTimerFlag) {
  EXPECT_FALSE(controller->TimerPaused);
  gm.PauseTimer();
  EXPECT_TRUE(controller->TimerPaused);
  // A repeated pause leaves the flag set, and a single resume clears it: pauses neither toggle nor
  // add up.
  gm.PauseTimer();
  EXPECT_TRUE(controller->TimerPaused);
  gm.ResumeTimer();
  EXPECT_FALSE(controller->TimerPaused);
  gm.UpdateInventory();
  EXPECT_FALSE(controller->TimerPaused);
}

TEST_F(GameManagerTest, ControllerIsLookedUpOnEveryCall) {
  // A new gameplay scene brings a new controller; the old one is never kept.
  engine::GameObject::Destroy(controller->gameObject());
  // The flush comes before the new object is made, so that the destroyed one is gone when the tag
  // is looked up.
  engine.flush();
  auto* next = engine::GameObject::Create("Next");
  next->setTag("GameController");
  auto* fresh = next->AddComponent<StandInLevelController>();
  gm.Objectives = 1;
  gm.TaskComplete();
  EXPECT_EQ(fresh->checks.size(), 1u);
}

TEST_F(GameManagerTest, WithoutAControllerTheStateStillChangesAndAWarningSaysWhy) {
  engine::GameObject::Destroy(controller->gameObject());
  engine.flush();
  LogCapture log;
  gm.Objectives = 2;
  gm.TaskComplete();
  gm.GameLoose(0);
  gm.PauseTimer();
  EXPECT_EQ(gm.Objectives, 1);
  EXPECT_EQ(gm.GameStatus, "Loose");
  // One warning for each of the three calls above that needed the controller.
  EXPECT_EQ(log.count(LogLevel::Warning, "no level controller found on an object tagged \"GameController\""), 3);
}

// The tutorial's instructions in order, the pause between them and its one objective report.
#include <gtest/gtest.h>

#include "support/CarWorld.h"
#include "gameplay/GameTutorial.h"
#include "platform/core/ComponentType.h"
#include "state/LevelController.h"

namespace testsupport {
namespace {

using engine::GameObject;

// Stands in for the level controller: counts the re-evaluations GameManager asks for.
class TutorialLevelProbe : public engine::Component, public LevelController {
  ENGINE_COMPONENT(TutorialLevelProbe, engine::Component)
 public:
  int checks = 0;
  // The level number is ignored; only how often the call comes matters.
  void OnLevelCheck(int) override { ++checks; }
};
ENGINE_REGISTER_COMPONENT(TutorialLevelProbe)

class GameTutorialTest : public CarWorld {
 protected:
  void SetUp() override {
    // One open objective, so the tutorial's single report brings the count to exactly 0.
    GameManager::Instance().Objectives = 1;
    level = GameObject::Create("Level");
    level->setTag("GameController");
    probe = level->AddComponent<TutorialLevelProbe>();
    panel = GameObject::Create("MsgPanel");
    panel->SetActive(false);
    GameObject* holder = GameObject::Create("Tutorial");
    tutorial = holder->AddComponent<GameTutorial>();
    tutorial->MsgPanel = panel;
    for (int i = 0; i < 3; ++i) {
      GameObject* step = GameObject::Create("Step" + std::to_string(i + 1));
      step->SetActive(false);
      steps.push_back(step);
      tutorial->Instruction.push_back(step);
    }
    // The panel and the list must be filled before this frame, since it is the one that opens the
    // panel and the first instruction. All of them start inactive, so whatever shows afterwards
    // was switched on by the tutorial.
    frames(1);
  }
  // Which instruction panels are showing, as "1", "2", "3" or "".
  std::string shown() const {
    // Collects every active step, so two showing together would read "12" and fail the
    // comparisons.
    std::string s;
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i]->activeSelf()) s += std::to_string(i + 1);
    return s;
  }
  // Adding one half rounds to the nearest frame; plain truncation could lose one when the product
  // lands just under a whole number. 2.9 s gives 174 frames and 0.15 s gives 9, together 3.05 s.
  void gameSeconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  GameObject* level = nullptr;
  TutorialLevelProbe* probe = nullptr;
  GameObject* panel = nullptr;
  GameTutorial* tutorial = nullptr;
  std::vector<GameObject*> steps;
};

TEST_F(GameTutorialTest, ShowsEachInstructionInTurnAndReportsThreeSecondsAfterTheLast) {
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(shown(), "1");
  for (int n = 1; n <= 3; ++n) {
    // Despite its name, the call dismisses instruction n; the next one appears by itself once the
    // three-second pause is over.
    tutorial->ShowInstruction(n);
    EXPECT_FALSE(panel->activeSelf()) << "dismissing " << n;
    EXPECT_EQ(shown(), "");
    gameSeconds(2.9f);
    EXPECT_EQ(shown(), "") << "still in the pause after " << n;
    gameSeconds(0.15f);
    if (n < 3) {
      EXPECT_EQ(shown(), std::to_string(n + 1));
      EXPECT_TRUE(panel->activeSelf());
      EXPECT_EQ(probe->checks, 0);
    }
  }
  EXPECT_EQ(shown(), "");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(probe->checks, 1) << "one objective report at the end";
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  // Longer than another full pause, so a repeated report would be counted.
  gameSeconds(5);
  EXPECT_EQ(probe->checks, 1);
}

// A call counts only when its number is that of the instruction on screen. Anything else must
// leave the display, the position x and the running pause as they were.
TEST_F(GameTutorialTest, OutOfTurnCallsChangeNothing) {
  tutorial->ShowInstruction(3);  // not the one shown
  tutorial->ShowInstruction(0);
  EXPECT_EQ(shown(), "1");
  EXPECT_EQ(tutorial->x, 1);
  tutorial->ShowInstruction(1);
  tutorial->ShowInstruction(2);  // during the pause nothing is shown, so nothing to dismiss
  gameSeconds(3.1f);
  EXPECT_EQ(shown(), "2") << "the early call for 2 was ignored";
  tutorial->ShowInstruction(1);  // already dismissed
  EXPECT_EQ(shown(), "2");
  // Time alone does not move the tutorial on: instruction 2 has not been dismissed, so no report
  // may come.
  gameSeconds(10);
  EXPECT_EQ(probe->checks, 0);
}

TEST_F(GameTutorialTest, DismissingRestoresNormalSpeedAndThePauseFollowsGameTime) {
  engine::Time::setTimeScale(0.5f);
  tutorial->ShowInstruction(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Time::setTimeScale(0.5f);  // a slow-motion shot during the pause stretches it
  // Four real seconds would end a pause measured in real time, but at half speed they are worth 2.
  // The next 2.2 add 1.1, and 3.1 is past the three-second pause.
  realSeconds(4.0f);
  EXPECT_EQ(shown(), "") << "only 2 s of game time have passed";
  realSeconds(2.2f);
  EXPECT_EQ(shown(), "2");
}

}  // namespace
}  // namespace testsupport

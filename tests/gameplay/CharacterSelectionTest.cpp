// The driver line-up browser: camera moves of 4 units at its speed, in game time, the buttons
// at the ends of the row, and overlapping presses.
#include "gameplay/CharacterSelection.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CharacterSelectionFixture : public ::testing::Test {
 protected:
  // The engine has to exist before objects are created, and the first step comes last, so the
  // component starts with its references and totalCharNo already set.
  void SetUp() override {
    eng = std::make_unique<engine::Engine>();
    cam = engine::GameObject::Create("CharCam");
    prev = engine::GameObject::Create("PrevBtn");
    next = engine::GameObject::Create("NextBtn");
    selection = engine::GameObject::Create("LineUp")->AddComponent<CharacterSelection>();
    selection->CharCam = cam;
    selection->PrevBtn = prev;
    selection->NextBtn = next;
    selection->totalCharNo = 3;
    eng->step(kFrame);
  }
  // The row runs along X, and moving on to the next character takes the camera towards negative X.
  float camX() const { return cam->transform()->position().x; }

  std::unique_ptr<engine::Engine> eng;
  engine::GameObject* cam = nullptr;
  engine::GameObject* prev = nullptr;
  engine::GameObject* next = nullptr;
  CharacterSelection* selection = nullptr;
};

TEST_F(CharacterSelectionFixture, OneStepTakesFourSecondsAtSpeedOne) {
  selection->Next();
  EXPECT_EQ(selection->CharIndex, 1);
  EXPECT_FLOAT_EQ(selection->target.x, -4.0f);
  // Halfway in time is halfway in distance: 2 s at one unit per second is 2 of the 4 units.
  eng->runFor(2.0f, kFrame);
  EXPECT_NEAR(camX(), -2.0f, 0.05f);
  EXPECT_TRUE(selection->nextee);
  eng->runFor(2.1f, kFrame);
  EXPECT_NEAR(camX(), -4.0f, 1e-3f);
  EXPECT_FALSE(selection->nextee);
}

TEST_F(CharacterSelectionFixture, DoesNotMoveAtTimeScaleZero) {
  selection->Next();
  // Set after the press, so the move is already under way and has to stand still for want of game
  // time.
  engine::Time::setTimeScale(0);
  eng->runFor(2.0f, kFrame);
  EXPECT_FLOAT_EQ(camX(), 0.0f);
}

TEST_F(CharacterSelectionFixture, SecondPressMidwayEndsBetweenTwoCharacters) {
  selection->Next();
  eng->runFor(1.0f, kFrame);
  const float midway = camX();
  selection->Next();
  // The new target is measured from where the camera is, not from the old target: about -1 - 4 =
  // -5 instead of -8.
  EXPECT_FLOAT_EQ(selection->target.x, midway - 4.0f);
  eng->runFor(6.0f, kFrame);
  EXPECT_NEAR(camX(), midway - 4.0f, 1e-3f);
  EXPECT_GT(camX(), -8.0f);  // short of character 2
}

TEST_F(CharacterSelectionFixture, NextThenPrevTravelsAtTwiceTheSpeedAndClearsBothFlags) {
  selection->Next();
  selection->Prev();  // target back at x = +4 from the start, both moves running
  EXPECT_TRUE(selection->nextee && selection->prevee);
  // Both moves head for the one shared target and each adds a unit per second, so the camera is at
  // 2 after 1 s and reaches 4 after 2 s.
  eng->runFor(1.0f, kFrame);
  EXPECT_NEAR(camX(), 2.0f, 0.05f);
  eng->runFor(1.1f, kFrame);
  EXPECT_NEAR(camX(), 4.0f, 1e-3f);
  EXPECT_FALSE(selection->nextee);
  EXPECT_FALSE(selection->prevee);
}

TEST_F(CharacterSelectionFixture, ButtonsShowAtTheEndsOfTheRow) {
  struct Row { int index; bool prevShown, nextShown; };
  // With three characters the valid indexes are 0 to 2; the first hides the previous button and
  // the last hides the next one.
  for (Row r : {Row{0, false, true}, Row{1, true, true}, Row{2, true, false}}) {
    selection->CharIndex = r.index;
    selection->SetNextPrev();
    EXPECT_EQ(prev->activeSelf(), r.prevShown) << r.index;
    EXPECT_EQ(next->activeSelf(), r.nextShown) << r.index;
  }
  selection->CharIndex = 0;
  // From here the presses themselves must update the buttons, within the call, as no frame runs
  // between them. The index goes 0, 1, 2, 1, 0.
  selection->Next();
  EXPECT_TRUE(prev->activeSelf());
  selection->Next();
  EXPECT_FALSE(next->activeSelf());
  selection->Prev();
  selection->Prev();
  EXPECT_FALSE(prev->activeSelf());
}

}  // namespace

// One level played through from set-up to the next level, the way the scene's parts call the
// level controller: driver choice, countdown, three finish points (the last by the end
// cut-scene), the payout, the dialog and the next level's set-up.
#include <gtest/gtest.h>

#include "gameplay/Finish.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

TEST_F(LevelFixture, PlaysALevelThroughToTheNextOne) {
  save().CareerLevel = 1;
  save().Coins = 100;
  load(CurrentMode::CareerMode, 1);
  const auto& ui = gc->Game_Elements;
  engine::Collider* car = named("Car0Body")->GetComponent<engine::Collider>();
  Finish* finish = named("FinishTrigger")->GetComponent<Finish>();

  gp->SelectCharacter();
  EXPECT_TRUE(active("WalkControls"));
  // Boarding ends by asking for the countdown every frame.
  for (int i = 0; i < 10; ++i) {
    gc->StartCountDown();
    step();
  }
  EXPECT_FALSE(active("WalkControls"));
  runFor(7.0f);
  EXPECT_TRUE(active(ui.Hud));
  EXPECT_TRUE(named("RigCamera")->GetComponent<engine::Camera>()->enabled());

  gc->ShowInstruction();
  gc->Levels[0].Objectives[0].FinishPoint->SetActive(true);
  finish->OnTriggerEnter(car);
  gc->ShowInstruction();
  finish->OnTriggerEnter(car);
  gc->ShowInstruction();
  EXPECT_EQ(ui.InstructionText->text, "Park at the flag");
  EXPECT_EQ(gm().Objectives, 1);
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_EQ(ui.Timer_txt->text, "00:12");  // the clock ran from set-up: ticks at 0, 1, ... 7 s

  gc->LevelComplete();  // the car detector's finish shot ends here
  runFor(10.1f);        // the end cut-scene reports the last objective
  EXPECT_TRUE(gc->levelWon());
  EXPECT_EQ(save().Coins, 100 + gc->total);
  EXPECT_EQ(save().CareerLevel, 2);
  runFor(1.6f);
  EXPECT_TRUE(active(ui.LevelComplete));
  runFor(2.1f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  ASSERT_TRUE(named("NextBtn")->GetComponent<engine::Button>() != nullptr);
  gc->NextLevel();
  runFor(2.0f);
  auto* next = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(next->currentLevel, 2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(active("Level2"));
  EXPECT_FALSE(next->levelWon());
}

}  // namespace

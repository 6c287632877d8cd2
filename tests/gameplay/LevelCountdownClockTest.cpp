// The countdown's 7-second timeline, the level clock, and the finish-point sequence.
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

using engine::LogLevel;

// ---- countdown ----

TEST_F(LevelFixture, CountdownRunsItsSevenSecondTimelineOnce) {
  // Level 2 is untimed, so no clock tick or red warning runs beside the countdown.
  load(CurrentMode::CareerMode, 2);
  const auto& ui = gc->Game_Elements;
  auto cam = [&](int i) { return active(gc->cutsceneCamera[i]); };
  gc->EnableControls();  // controls on before: the countdown takes them away
  ASSERT_TRUE(active(ui.Hud));
  gc->StartCountDown();
  EXPECT_TRUE(gc->CountdownStarted);
  EXPECT_FALSE(active(gp->characterControllerObj));
  EXPECT_FALSE(active(ui.Hud));
  EXPECT_FALSE(active(ui.Controlls));
  EXPECT_TRUE(gc->engineSound->isPlaying());
  EXPECT_TRUE(cam(0));
  EXPECT_TRUE(active(ui.countdown_3));
  EXPECT_TRUE(gc->FX_AudioSource->GetComponent<engine::AudioSource>()->isPlaying());
  // The text starts at scale 0 and grows, so the value read here is the tween's start and not its
  // end.
  EXPECT_EQ(ui.countdownText->transform()->localScale().x, 0.0f);
  // Fifteen frames are 0.25 s, half of the tween, so the scale is about 0.5. The tolerance of 0.05
  // stands for 0.025 s and allows the tween to be one frame off.
  step(15);  // the scale tween: 0.5 s, linear
  EXPECT_NEAR(ui.countdownText->transform()->localScale().x, 0.5f, 0.05f);

  // Asking again while it runs changes nothing.
  gc->StartCountDown();
  runFor(1.6f);  // t = 1.85
  EXPECT_TRUE(active(ui.countdown_3));
  // This also proves that the second call was ignored: a restart at t = 0.25 would keep the 3 on
  // screen until 2.25. The later samples likewise sit 0.1 s after the switches at 4, 6 and 7 s.
  runFor(0.25f);  // t = 2.1
  EXPECT_FALSE(active(ui.countdown_3));
  EXPECT_TRUE(active(ui.countdown_2));
  EXPECT_TRUE(cam(1));
  EXPECT_FALSE(cam(0));
  runFor(2.0f);  // t = 4.1
  EXPECT_TRUE(active(ui.countdown_1));
  EXPECT_FALSE(active(ui.countdown_2));
  EXPECT_TRUE(cam(2));
  EXPECT_FALSE(cam(1));
  runFor(2.0f);  // t = 6.1
  EXPECT_TRUE(active(ui.countdown_Go));
  EXPECT_FALSE(active(ui.countdown_1));
  EXPECT_FALSE(active(ui.Hud));
  runFor(0.8f);  // t = 6.9
  EXPECT_FALSE(active(ui.Hud));
  runFor(0.2f);  // t = 7.1: controls on
  EXPECT_FALSE(active(ui.countdown_Go));
  EXPECT_FALSE(cam(2));
  EXPECT_TRUE(active(ui.Hud));
  EXPECT_TRUE(active(ui.Controlls));
  EXPECT_TRUE(named("RigCamera")->GetComponent<engine::Camera>()->enabled());

  // After it ran, asking again does not start it over.
  gc->StartCountDown();
  // The first camera and the 3 are switched on within StartCountDown itself, so finding them off
  // right after the call is enough to show that nothing began again.
  EXPECT_FALSE(cam(0));
  EXPECT_FALSE(active(ui.countdown_3));
}

TEST_F(LevelFixture, CountdownWaitsInGameTime) {
  load(CurrentMode::CareerMode, 2);
  gc->StartCountDown();
  engine::Time::setTimeScale(0.5f);
  // Measured in real time, the 3 would already have given way to the 2 by now, so seeing it here
  // separates the two clocks.
  runFor(3.0f);  // 1.5 s of game time
  EXPECT_TRUE(active(gc->Game_Elements.countdown_3));
  runFor(1.2f);  // 2.1 s of game time
  EXPECT_TRUE(active(gc->Game_Elements.countdown_2));
}

// ---- clock ----

TEST_F(LevelFixture, TwentySecondClockTurnsRedAtFifteenAndLosesAtZero) {
  load(CurrentMode::CareerMode, 1);
  engine::Text* text = gc->Game_Elements.Timer_txt.get();
  const engine::Color sceneColour = text->color;
  // Set-up has run tick 1 already, so the list begins with 00:19 and the loop starts at tick 2.
  std::vector<std::string> shown{text->text};
  // Tick n of a 20-second level shows 20 - n. Ticks 2 to 4 show 18, 17 and 16 in the scene's
  // colour with the warning off; tick 5 shows 15 and brings both the red text and the warning
  // sound.
  for (int tick = 2; tick <= 5; ++tick) {
    runFor(1.0f);
    shown.push_back(text->text);
    if (tick <= 4) {
      EXPECT_EQ(text->color, sceneColour) << text->text;
      EXPECT_FALSE(active(gc->SFX_Elements.CountDown)) << text->text;
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:19", "00:18", "00:17", "00:16", "00:15"}));
  EXPECT_EQ(text->color, engine::Color::red());
  EXPECT_TRUE(active(gc->SFX_Elements.CountDown));

  runFor(14.0f);  // tick 19 shows 00:01
  EXPECT_EQ(text->text, "00:01");
  EXPECT_FALSE(gm().GameStatus.has_value());
  runFor(1.0f);  // tick 20 shows 00:00 and loses the level
  // The loss comes on the same tick that shows zero, not one second later.
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(gm().GameStatus, GameManager::kLost);
  EXPECT_FALSE(active(gc->SFX_Elements.CountDown));
  EXPECT_TRUE(active(gc->Game_Elements.LevelDefeat));
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));  // the outcome cancels the clock
}

TEST_F(LevelFixture, NinetySecondClockShowsMinutes) {
  load(CurrentMode::CareerMode, 3);
  EXPECT_EQ(gc->time, "01:29");
  EXPECT_EQ(gc->minutes, 1);
  EXPECT_EQ(gc->seconds, 29);
  // The first tick runs at 0 s, so by 29.5 s there have been 30 ticks and 90 - 30 = 60 seconds
  // remain. The extra half second keeps the samples midway between ticks: 31 ticks at 30.5 s show
  // 00:59, 75 ticks at 74.5 s show 00:15.
  runFor(29.5f);
  EXPECT_EQ(gc->time, "01:00");
  runFor(1.0f);
  EXPECT_EQ(gc->time, "00:59");
  runFor(44.0f);
  EXPECT_EQ(gc->time, "00:15");
  // Red begins at 15 seconds left, as in the 20-second level, so the threshold does not depend on
  // the budget.
  EXPECT_EQ(gc->Game_Elements.Timer_txt->color, engine::Color::red());
  runFor(15.0f);
  EXPECT_EQ(gc->time, "00:00");
  EXPECT_EQ(gm().GameStatus, GameManager::kLost);
}

TEST_F(LevelFixture, ClockStandsStillWhilePaused) {
  load(CurrentMode::CareerMode, 1);
  // Ticks at 0, 1 and 2 s take the 20-second budget down to 17.
  runFor(2.5f);
  ASSERT_EQ(gc->time, "00:17");
  gm().PauseTimer();
  runFor(5.0f);
  EXPECT_FLOAT_EQ(gc->LevelTime, 17);
  EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "00:17");
  gm().ResumeTimer();
  // One second after resuming one second is gone, so the five paused seconds are not made up for.
  runFor(1.0f);
  EXPECT_EQ(gc->time, "00:16");
}

TEST_F(LevelFixture, ReachingTheLastObjectiveWhileRedStopsClockAndWarning) {
  load(CurrentMode::CareerMode, 1);
  // Seven ticks, at 0 to 6 s, leave 13 seconds, which is inside the red range.
  runFor(6.5f);
  ASSERT_TRUE(active(gc->SFX_Elements.CountDown));
  // Setting the counter to 1 makes the next report the last one, without playing the two
  // objectives before it.
  gm().Objectives = 1;
  gm().TaskComplete();
  EXPECT_FALSE(active(gc->SFX_Elements.CountDown));
  const std::string frozen = gc->time;
  runFor(3.0f);
  EXPECT_EQ(gc->time, frozen);
  // No loss is recorded either, so the clock was stopped by the objective and not by running out.
  EXPECT_FALSE(gm().GameStatus.has_value());
}

// ---- objectives ----

TEST_F(LevelFixture, FinishPointsFollowTheObjectives) {
  load(CurrentMode::CareerMode, 1);
  const auto& o = gc->Levels[0].Objectives;
  // Writes one digit for each finish point in level order, 1 for shown and 0 for hidden, so "010"
  // means that just the second is visible.
  auto shownPoints = [&] {
    std::string s;
    for (auto& obj : o) s += active(obj.FinishPoint) ? '1' : '0';
    return s;
  };
  // ShowInstruction raises FinishCount, the f in the notes below, and TaskComplete uses that count
  // to choose which point to hide and which to show. The instruction therefore has to come before
  // the matching report.
  gc->ShowInstruction();
  EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Reach the ramp");
  EXPECT_EQ(gc->FinishCount, 1);
  o[0].FinishPoint->SetActive(true);  // the level content shows the first point at start
  EXPECT_EQ(shownPoints(), "100");

  gm().TaskComplete();  // f = 1: hide point 0, show point 1
  // Objectives counts down from 3 while FinishCount counts up, and the win comes when it reaches
  // 0.
  EXPECT_EQ(gm().Objectives, 2);
  EXPECT_EQ(shownPoints(), "010");
  gc->ShowInstruction();
  EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Jump the gap");
  gm().TaskComplete();  // f = 2
  EXPECT_EQ(shownPoints(), "001");
  gc->ShowInstruction();
  EXPECT_EQ(gc->Game_Elements.InstructionText->text, "Park at the flag");
  gm().TaskComplete();  // f = 3: hide the last point, win
  EXPECT_EQ(shownPoints(), "000");
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_TRUE(active(gc->Game_Elements.LevelVictory));
}

TEST_F(LevelFixture, FirstFinishPointShownAtCountZero) {
  load(CurrentMode::CareerMode, 1);
  // No instruction has been shown, so the count is still 0: there is no previous point to hide,
  // and the first one appears.
  gc->ActivateFinishPoint();
  EXPECT_TRUE(active(gc->Levels[0].Objectives[0].FinishPoint));
}

TEST_F(LevelFixture, MissingFinishPointIsSkipped) {
  load(CurrentMode::CareerMode, 3);  // objective 0 has no finish point
  gc->ShowInstruction();
  gc->ActivateFinishPoint();  // f = 1: nothing to hide, point 1 shown
  EXPECT_TRUE(active(gc->Levels[2].Objectives[1].FinishPoint));
  gc->ShowInstruction();
  // Two instructions have brought the count to 2, and the level needs two reports because
  // ActivateFinishPoint by itself reports no objective.
  gm().TaskComplete();
  gm().TaskComplete();  // f = 2 = n: hide the last, win
  EXPECT_FALSE(active(gc->Levels[2].Objectives[1].FinishPoint));
  EXPECT_TRUE(active(gc->Game_Elements.LevelVictory));
}

TEST_F(LevelFixture, LevelWithoutObjectivesWinsOnFirstReportWithAWarning) {
  load(CurrentMode::CareerMode, 2);
  engine::LogCapture log;
  // The level's objective counter is already 0 before this report, so a single call has to be
  // enough to win.
  gm().TaskComplete();
  EXPECT_EQ(log.count(LogLevel::Warning, "No Objectives have been defined in the inspector !"), 1);
  EXPECT_TRUE(active(gc->Game_Elements.LevelVictory));
  EXPECT_TRUE(gc->levelWon());
}

TEST_F(LevelFixture, CheckpointIndicatorHidesAfterTwoSeconds) {
  load(CurrentMode::CareerMode, 1);
  gc->EnableCheckPoint();
  EXPECT_TRUE(active(gc->Game_Elements.CheckPoint_obj));
  runFor(1.0f);
  gc->EnableCheckPoint();  // a second checkpoint within 2 s: the first hide still hides it
  // Now 2.1 s after the first call but 1.1 s after the second: a second call does not extend the
  // display time.
  runFor(1.1f);
  EXPECT_FALSE(active(gc->Game_Elements.CheckPoint_obj));
}

}  // namespace

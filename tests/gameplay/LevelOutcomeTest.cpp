// Win and loss, the payout and its mended edge cases, the saved level counter, the outcome
// routine's timing with its interstitial, the rewarded options through the ad layer, scene
// changes behind the loading screen, and pause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager_Admob.h"
#include "services/My_Ads_Manager.h"
#include "state/SaveLoad.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

using engine::LogLevel;

// Adds ad set-up and shortcuts for winning to the level fixture. The engine owns the network and
// the AdsManager object owns its component, so both pointers are plain views, and they stay null
// in tests that do not call startAds.
class OutcomeFixture : public LevelFixture {
 protected:
  /// Adds the ad network and manager and waits until both full-screen ads are loaded.
  void startAds(engine::AdsBehaviour behaviour = engine::AdsBehaviour::Fill) {
    // Short ads keep the waits small. A rewarded video with its delay and end card takes 3 + 0.5 +
    // 0.5 s, which the 4.5 s waits in the tests cover.
    engine::AdsSettings s = engine::AdsSettings::forBehaviour(behaviour);
    s.interstitialSeconds = 2;
    s.interstitialCloseDelaySeconds = 0.5;
    s.rewardedSeconds = 3;
    s.rewardedCloseDelaySeconds = 0.5;
    s.rewardedEndCardSeconds = 0.5;
    network = eng->addSystem(std::make_unique<engine::AdNetwork>(s));
    ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager_Admob>();
    runFor(0.8f);
  }
  /// Reaches every objective of the level in play.
  void win() {
    // The count is read once, before the loop, because each report may lower it. At least one
    // report is sent, so a level with no objectives is won too.
    const int n = gm().Objectives;
    for (int i = 0; i < std::max(n, 1); ++i) gm().TaskComplete();
  }
  // Long enough for the dialog delay, the two seconds before the freeze and a short interstitial.
  void finishAdsAndDialogs() { runFor(8.0f); }
  bool saveFileExists() const { return std::filesystem::exists(SaveLoad::GetSavePath()); }
  // Reads the file itself and not the progress in memory. Parsing throws when the file is missing,
  // so check saveFileExists first.
  nlohmann::json savedFile() const {
    std::ifstream in(SaveLoad::GetSavePath());
    return nlohmann::json::parse(in);
  }

  engine::AdNetwork* network = nullptr;
  AdsManager_Admob* ads = nullptr;
};

// ---- payout ----

TEST_F(OutcomeFixture, OneTierOfFiveHundredPaysSevenHundredToNineHundredNinetyNine) {
  // A balance above zero shows that the payout is added to the saved coins and does not replace
  // them.
  SaveData::Instance->Coins = 50;
  load(CurrentMode::CareerMode, 1);
  win();
  EXPECT_EQ(gc->reward, 500);
  // With a bonus from 200 to 499 on top of 500, the total lies between 700 and 999.
  EXPECT_GE(gc->bonus, 200);
  EXPECT_LE(gc->bonus, 499);
  EXPECT_EQ(gc->total, gc->reward + gc->bonus);
  EXPECT_EQ(save().Coins, 50 + gc->total);
  EXPECT_EQ(gc->L_reward->text, "500");
  EXPECT_EQ(gc->B_reward->text, std::to_string(gc->bonus));
  EXPECT_EQ(gc->T_reward->text, std::to_string(gc->total));
}

TEST_F(OutcomeFixture, BonusIsRepeatableWithTheSameSeed) {
  load(CurrentMode::CareerMode, 1);
  win();
  // Copied out before the fixture is rebuilt, because gc then points at another controller.
  const int first = gc->bonus;
  // Tearing down and setting up by hand gives the second win a fresh engine within one test.
  // Google Test still runs its own TearDown afterwards, so the fixture has to be set up again
  // here.
  TearDown();
  SetUp();
  load(CurrentMode::CareerMode, 1);
  win();
  EXPECT_EQ(gc->bonus, first);
}

TEST_F(OutcomeFixture, AWonLevelPaysOnceWhateverReportsFollow) {
  load(CurrentMode::CareerMode, 1);
  win();
  // The balance after the win is the baseline; neither late report may move it.
  const int coins = save().Coins;
  ASSERT_GT(coins, 0);
  gm().TaskComplete();  // a late objective report (a second finish trigger, the end cut-scene)
  gm().GameLoose(0);    // a late loss (a kill zone after the finish)
  EXPECT_EQ(save().Coins, coins);
  // A loss shows its dialog after about a second, so waiting this long would bring up one that had
  // merely been delayed.
  finishAdsAndDialogs();
  EXPECT_FALSE(active(gc->Game_Elements.LevelFailed));
  EXPECT_EQ(save().Coins, coins);
}

TEST_F(OutcomeFixture, TierWithTooFewEntriesIsSkippedWithAWarning) {
  load(CurrentMode::CareerMode, 2);  // tier 0 pays 500; tier 1 has one entry, needs two
  engine::LogCapture log;
  win();
  // The warning has to name both the level and the tier, so that the faulty entry can be found in
  // the scene.
  EXPECT_EQ(log.count(LogLevel::Warning, "level 2"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "reward tier 1"), 1);
  // The bad tier does not spoil the good one: tier 0 still pays its 500.
  EXPECT_EQ(gc->reward, 500);
  EXPECT_EQ(save().Coins, gc->total);
}

TEST_F(OutcomeFixture, LevelWithoutTiersPaysNothing) {
  load(CurrentMode::FreeMode, 1);
  win();
  EXPECT_EQ(save().Coins, 0);
  // With no tier there is no sum to show, and the label reads a dash instead of 0.
  EXPECT_EQ(gc->T_reward->text, "-");
}

// ---- saved counter ----

TEST_F(OutcomeFixture, WinningTheHighestUnlockedLevelAdvancesAndSaves) {
  // The saved counter equals the level being played, which is the condition for it to move on,
  // here from 1 to 2. The free-mode counter starts at the same value to show that it is left
  // alone.
  save().CareerLevel = 1;
  save().FreeLevel = 1;
  load(CurrentMode::CareerMode, 1);
  win();
  EXPECT_EQ(save().CareerLevel, 2);
  EXPECT_EQ(save().FreeLevel, 1);
  EXPECT_TRUE(saveFileExists());
  // A copy by value, so that the comparison after loading does not read the very object that
  // LoadProgress has just refilled.
  SaveData written = *SaveData::Instance;
  SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->CareerLevel, 2);
  EXPECT_EQ(SaveData::Instance->Coins, written.Coins);
}

TEST_F(OutcomeFixture, WinningAnEarlierLevelKeepsTheCounterAndSavesThePayout) {
  // The counter is already past level 1, so this win must neither raise it nor lower it to 2.
  save().CareerLevel = 3;
  load(CurrentMode::CareerMode, 1);
  win();
  EXPECT_EQ(save().CareerLevel, 3);
  EXPECT_GT(save().Coins, 0);
  ASSERT_TRUE(saveFileExists()) << "the payout is written at once";
  // Compares the file with memory, so a payout that was merely added in memory would fail here.
  EXPECT_EQ(savedFile()["Coins"], save().Coins);
  EXPECT_EQ(savedFile()["CareerLevel"], 3);
}

TEST_F(OutcomeFixture, EachModeAdvancesItsOwnCounter) {
  save().CarStuntLevel = 1;
  load(CurrentMode::CarStuntMode, 1);
  win();
  EXPECT_EQ(save().CarStuntLevel, 2);
  EXPECT_EQ(save().CareerLevel, 1);
}

// ---- outcome routine ----

TEST_F(OutcomeFixture, WinShowsDialogAfterGameTimeDelayThenFreezesAfterTwoRealSeconds) {
  // Counting from the win, the dialog appears at 1.5 s of game time, and 2 s of real time later,
  // at 3.5 s, the level freezes and the interstitial opens. The samples lie 0.1 s to either side
  // of those two moments.
  startAds();
  load(CurrentMode::CareerMode, 1);
  const auto& ui = gc->Game_Elements;
  win();
  EXPECT_TRUE(active(ui.LevelVictory));
  EXPECT_FALSE(active(ui.LevelComplete));
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));  // level audio off
  runFor(1.4f);
  EXPECT_FALSE(active(ui.LevelComplete));
  runFor(0.2f);  // 1.6 s
  EXPECT_TRUE(active(ui.LevelComplete));
  EXPECT_FALSE(active(ui.FinalComplete));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  runFor(1.8f);  // 3.4 s
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(network->currentShowing().has_value());
  runFor(0.2f);  // 3.6 s
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(network->currentShowing().has_value());
  // The controller listens just while its interstitial is open: it is registered once here and
  // gone after the ad closes. A leftover handler would run again for a later ad.
  EXPECT_EQ(ads->onInterstitialClosedEvent.count(gc, &_GameController::InterStitialIsClosed), 1);

  // Closing the interstitial restores the audio output at full volume.
  engine::AudioListener::setVolume(0.3f);
  // The ad needs 2 s and a close delay of 0.5 s, and it goes on running although the time scale is
  // 0.
  runFor(3.0f);
  EXPECT_FALSE(network->currentShowing().has_value());
  EXPECT_EQ(ads->onInterstitialClosedEvent.count(gc, &_GameController::InterStitialIsClosed), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // still frozen behind the dialog
}

TEST_F(OutcomeFixture, WinDelayFollowsGameTime) {
  load(CurrentMode::CareerMode, 1);
  win();
  engine::Time::setTimeScale(0.5f);  // slow motion: 1.5 s of game time take 3 s
  // 2.8 s at half speed are 1.4 s of game time, just short of the dialog; 0.4 s more make 1.6 s.
  runFor(2.8f);
  EXPECT_FALSE(active(gc->Game_Elements.LevelComplete));
  runFor(0.4f);
  EXPECT_TRUE(active(gc->Game_Elements.LevelComplete));
  // The wait before the freeze is in real time: still 2 s under slow motion.
  runFor(1.6f);
  // The dialog appeared at 3.0 s of real time and it is now 4.8 s, so the freeze is due at 5.0 s.
  // Measured in game time it would not come before 7.0 s.
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  runFor(0.3f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(OutcomeFixture, LossShowsTheFailedDialogAfterItsDelay) {
  load(CurrentMode::CareerMode, 1);
  gm().GameLoose(0);
  EXPECT_TRUE(active(gc->Game_Elements.LevelDefeat));
  EXPECT_FALSE(active(gc->Game_Elements.LevelFailed));
  // The clock stops at the moment of the loss, well before the dialog is shown.
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));
  EXPECT_TRUE(gc->TimerPaused);
  EXPECT_EQ(save().Coins, 0);
  runFor(1.1f);
  EXPECT_TRUE(active(gc->Game_Elements.LevelFailed));
  // The two-second wait before the freeze is the same as after a win, and it needs no ad manager:
  // none was created in this test.
  runFor(2.1f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(OutcomeFixture, FinalLevelShowsFinalDialogWhoseNextButtonGoesToTheMenu) {
  load(CurrentMode::CareerMode, 3);  // PlayableLevels is 3
  bool earlierListenerRan = false;
  // Stands for a listener that the scene has put on the button. The final dialog must drop it, or
  // one click would start two scene changes.
  gc->NextBtn->onClick.AddListener([&] { earlierListenerRan = true; });
  win();
  runFor(1.6f);
  EXPECT_TRUE(active(gc->Game_Elements.FinalComplete));
  EXPECT_FALSE(active(gc->Game_Elements.LevelComplete));
  // The counter stands at 1 while level 3 is played, so this win unlocks nothing.
  EXPECT_EQ(save().CareerLevel, 1);  // level 3 was not the highest unlocked
  ASSERT_TRUE(gc->NextBtn->Click());
  EXPECT_FALSE(earlierListenerRan);
  EXPECT_TRUE(active(gc->Game_Elements.LoadingScreen));
  runFor(2.0f);
  EXPECT_EQ(eng->scenes().activeSceneName(), "LevelMenuStub");
}

TEST_F(OutcomeFixture, WinningTheLastLevelUnlocksPastIt) {
  save().CareerLevel = 3;
  load(CurrentMode::CareerMode, 3);
  win();
  // The counter goes one past the number of playable levels, so code that reads it must accept 4
  // in a game of three levels.
  EXPECT_EQ(save().CareerLevel, 4);
}

// ---- rewarded options ----

TEST_F(OutcomeFixture, DoubleRewardPaysTheTotalAgain) {
  startAds();
  load(CurrentMode::CareerMode, 1);
  win();
  // The interstitial opens 3.5 s after the win. It has to be closed before a rewarded video can be
  // shown.
  runFor(4.0f);
  network->closeCurrent();  // the interstitial
  runFor(1.0f);
  // This balance already holds the first payout. With a total of 800, for example, the coins go
  // from 800 to 1600 and the label reads 1600, while gc->total itself stays at 800.
  const int coins = save().Coins;
  gc->WatchVideoDouble();
  EXPECT_EQ(ads->onRewardedVideoCompleteEvent.count(gc, &_GameController::DoubleReward), 1);
  runFor(4.5f);
  // The handler is removed once the reward is paid; if it stayed, the next video would pay this
  // total again.
  EXPECT_EQ(ads->onRewardedVideoCompleteEvent.count(gc, &_GameController::DoubleReward), 0);
  EXPECT_EQ(save().Coins, coins + gc->total);
  EXPECT_EQ(gc->T_reward->text, std::to_string(2 * gc->total));
  EXPECT_FALSE(active("DoubleRewardBtn"));
}

TEST_F(OutcomeFixture, NoVideoAvailableDoesNothing) {
  startAds(engine::AdsBehaviour::NoFill);
  load(CurrentMode::CareerMode, 1);
  win();
  const int coins = save().Coins;
  gc->WatchVideoDouble();
  gc->WatchVideoToReviveChances();
  gc->WatchVideoToReviveTime();
  gc->WatchVideoToskip();
  // Without an ad to show, no handler may be registered, or a later video would pay out requests
  // that were made long before it.
  EXPECT_EQ(ads->onRewardedVideoCompleteEvent.count(), 0);
  runFor(5.0f);
  EXPECT_EQ(save().Coins, coins);
  // The skip request is among the four, so the level number must not have moved.
  EXPECT_EQ(gm().CurrentLevel, 1);
}

TEST_F(OutcomeFixture, VideoClosedEarlyGrantsNothingAndTheHandlerStaysForTheNextReward) {
  startAds();
  load(CurrentMode::CareerMode, 1);
  gm().GameLoose(0);
  runFor(3.5f);
  network->closeCurrent();  // the interstitial
  runFor(1.0f);
  gc->WatchVideoToReviveChances();
  runFor(1.0f);
  // One second into a video of three, so the reward has not been earned yet.
  ASSERT_TRUE(network->closeCurrent());  // before the reward
  runFor(1.0f);
  EXPECT_EQ(gm().GameStatus, GameManager::kLost);
  // Closing early raises no reward event, and that event is what removes the handler, so it is
  // still registered once.
  EXPECT_EQ(ads->onRewardedVideoCompleteEvent.count(gc, &_GameController::RevivePlayerChances), 1);
  // A later video watched to the end grants the revive once.
  ads->IsRewardedVideoAvailable();  // asks for a new video when none is loaded
  runFor(1.0f);
  ASSERT_TRUE(ads->IsRewardedVideoAvailable());
  // Shown through the ad layer and not through WatchVideoToReviveChances, which would ask for the
  // revive again. The one handler left from the first try does the work.
  My_Ads_Manager::ShowRewardedVideo();
  runFor(4.5f);
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_EQ(ads->onRewardedVideoCompleteEvent.count(gc, &_GameController::RevivePlayerChances), 0);
}

TEST_F(OutcomeFixture, ReviveWithChancesKeepsTheClock) {
  startAds();
  load(CurrentMode::CareerMode, 3);  // 90 s
  runFor(10.5f);
  // Starts from zero, so the three chances found afterwards come from the revive.
  gp->Chances = 0;
  gm().GameLoose(0);
  // Ticks at 0 to 10 s have left 79 of the 90 seconds.
  const float left = gc->LevelTime;
  runFor(3.5f);
  network->closeCurrent();
  runFor(1.0f);
  gc->WatchVideoToReviveChances();
  runFor(4.5f);
  EXPECT_EQ(gp->Chances, 3);
  EXPECT_EQ(gp->ChancesText->text, "3");
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(active(gc->Game_Elements.LevelFailed));
  EXPECT_FALSE(active(gc->Game_Elements.ReasonObject));
  EXPECT_FALSE(active("ReviveChancesBtn"));
  EXPECT_FALSE(active("ReviveTimeBtn"));
  EXPECT_FALSE(active(gc->Game_Elements.LevelDefeat));  // play resumes without the banner
  EXPECT_FALSE(gc->TimerPaused);
  EXPECT_TRUE(gc->IsInvoking("GameTimer"));
  // The clock resumes somewhere inside the 4.5 s wait, once the reward arrives, so a few ticks may
  // have passed. The bounds rule out both a clock that still stands and one that started over at
  // 90.
  EXPECT_LT(gc->LevelTime, left);  // ticking on from where it stood
  EXPECT_GT(gc->LevelTime, left - 3);
}

TEST_F(OutcomeFixture, ReviveWithTimeRestartsTheFullBudgetInWhite) {
  startAds();
  load(CurrentMode::CareerMode, 1);  // 20 s
  runFor(20.0f);                     // lost on time, text red
  // The last tick fell at 19 s, so the loss is one second old at this point.
  ASSERT_EQ(gm().GameStatus, GameManager::kLost);
  ASSERT_EQ(gc->Game_Elements.Timer_txt->color, engine::Color::red());
  runFor(3.5f);
  network->closeCurrent();
  runFor(1.0f);
  gc->WatchVideoToReviveTime();
  runFor(4.5f);
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_EQ(gc->Game_Elements.Timer_txt->color, engine::Color::white());
  // The first tick after the restart runs at once, so 19 is the highest value that can be seen;
  // the lower bound leaves room for the ticks during the rest of the wait.
  EXPECT_GT(gc->LevelTime, 14);  // restarted at 20 and ticking
  EXPECT_LE(gc->LevelTime, 19);
}

TEST_F(OutcomeFixture, ReviveInAnUntimedLevelStartsNoClock) {
  startAds();
  load(CurrentMode::FreeMode, 1);
  gm().GameLoose(0);
  runFor(3.5f);
  network->closeCurrent();
  runFor(1.0f);
  // Asks for the time revive on purpose: even this option must not start a clock in a level that
  // has none.
  gc->WatchVideoToReviveTime();
  runFor(4.5f);
  EXPECT_FALSE(gm().GameStatus.has_value());
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));
}

TEST_F(OutcomeFixture, SkipLoadsTheNextLevelWithoutUnlockingIt) {
  startAds();
  load(CurrentMode::CareerMode, 1);
  gc->WatchVideoToskip();
  runFor(4.5f);
  EXPECT_EQ(gm().CurrentLevel, 2);
  // The level number changes as soon as the reward arrives, but the scene follows after the
  // loading screen's delay.
  runFor(2.0f);
  EXPECT_EQ(save().CareerLevel, 1);
  // The new scene brings its own controller, so it is looked up by tag. The old pointer serves for
  // the comparison alone and must not be followed any more.
  _GameController* next = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_NE(next, gc);
  EXPECT_EQ(next->currentLevel, 2);
}

// ---- scene changes ----

TEST_F(OutcomeFixture, NextRetryAndMenuLoadTheirScenes) {
  load(CurrentMode::CareerMode, 1);
  gc->RetryLevel();
  EXPECT_TRUE(active(gc->Game_Elements.LoadingScreen));
  runFor(2.0f);
  // The controller that started the load goes away with its scene, so the following call has to be
  // made on the one found in the new scene.
  auto* again = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(again->currentLevel, 1);
  again->NextLevel();
  runFor(2.0f);
  auto* next = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  EXPECT_EQ(next->currentLevel, 2);
  next->MainMenu();
  runFor(2.0f);
  EXPECT_EQ(eng->scenes().activeSceneName(), "LevelMenuStub");
}

TEST_F(OutcomeFixture, NextOnTheLastLevelDoesNothing) {
  load(CurrentMode::CareerMode, 3);
  gc->NextLevel();
  runFor(2.0f);
  EXPECT_EQ(gm().CurrentLevel, 3);
  // The call stops before the loading screen, so the player is not left behind it with nothing to
  // load.
  EXPECT_FALSE(active(gc->Game_Elements.LoadingScreen));
}

TEST_F(OutcomeFixture, LoadStartsFromFullSpeedAfterOneSecond) {
  load(CurrentMode::CareerMode, 1);
  // A frozen level, as behind a dialog, is the hard case: the load must put the time scale back to
  // 1 before its one-second wait begins.
  engine::Time::setTimeScale(0);
  gc->RetryLevel();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The controller goes with its scene once the load completes: hold it by a handle.
  engine::Ref<_GameController> controller(gc);
  float waited = 0;
  // Counts frames until the load operation exists. The handle turns null if the controller is
  // destroyed first, and the limit of 3 s ends the loop if no load ever starts.
  while (controller.get() && !controller->async && waited < 3) {
    step();
    waited += kFrame;
  }
  // The wait is counted in whole frames, so the result may be off by up to two of them.
  EXPECT_NEAR(waited, 1.0f, 2.5f * kFrame);
}

// The percentage is cut and not rounded, so 0.899 gives 89%. From 0.9 upwards it reads 100%; below
// that the value is not stretched to fit, as 0.45 still gives 45%.
struct PercentCase {
  float progress;
  const char* shown;
};

class LoadingPercent : public LevelFixture, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(LoadingPercent, ShowsTheProgressAsAWholePercentage) {
  load(CurrentMode::CareerMode, 1);
  // An operation placed by hand fixes the progress, so no real load runs and one frame is enough
  // to refresh the text.
  gc->async = std::make_shared<engine::AsyncOperation>();
  gc->async->setProgress(GetParam().progress);
  step();
  EXPECT_EQ(gc->Game_Elements.percText->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Progress, LoadingPercent,
                         ::testing::Values(PercentCase{0.0f, "0%"}, PercentCase{0.45f, "45%"},
                                           PercentCase{0.899f, "89%"}, PercentCase{0.9f, "100%"},
                                           PercentCase{0.95f, "100%"}));

// ---- pause ----

TEST_F(OutcomeFixture, PauseFreezesTheLevelAndResumeBringsItBack) {
  startAds();
  load(CurrentMode::CareerMode, 1);
  const auto& ui = gc->Game_Elements;
  engine::AudioSource* pauseMusic = gc->LevelPauseAudio->GetComponent<engine::AudioSource>();
  gc->PauseGame();
  EXPECT_TRUE(active(ui.PauseMenu));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(pauseMusic->isPlaying());
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));
  EXPECT_FALSE(active(gc->LevelCelebrate));
  // The pause brings up its interstitial at once, without the delays of the outcome routine.
  EXPECT_TRUE(network->currentShowing().has_value());
  const float left = gc->LevelTime;
  // Longer than the 2.5 s the interstitial needs, so the checks below run after it has closed.
  runFor(3.0f);
  EXPECT_FLOAT_EQ(gc->LevelTime, left);  // the clock stands still at time scale 0
  EXPECT_TRUE(pauseMusic->isPlaying());  // restarted after the interstitial
  gc->ResumeGame();
  EXPECT_FALSE(active(ui.PauseMenu));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(pauseMusic->isPlaying());
  EXPECT_TRUE(active(gc->SFX_Elements.BGMusicLoops[0]));
  EXPECT_TRUE(gc->SFX_Elements.BGMusicLoops[0]->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_TRUE(active(gc->LevelCelebrate));
  runFor(1.0f);
  // The pause has cost no time: the clock stood at 19 after set-up, and one second of play brings
  // it to 18.
  EXPECT_FLOAT_EQ(gc->LevelTime, left - 1);
}

}  // namespace

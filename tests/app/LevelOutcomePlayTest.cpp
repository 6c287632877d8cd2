// How a level of the shipped gameplay scene ends, and what the result dialogs offer: the clock
// stops at the last finish so a finished level cannot be lost on time, one outcome per attempt,
// revives that give back a clock that can run out and leave no defeat banner behind, rewarded
// options that pay once per offer, the progress written where it changes hands, and dialogs
// whose texts are drawn above their dark overlay. Rewarded videos come from the ad manager of
// the splash screen, as in the game, and are watched on the local ad network.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "services/AdsManager_Admob.h"
#include "gameplay/CarDetector.h"
#include "platform/physics/Collider.h"
#include "gameplay/LevelRoute.h"
#include "menus/MenuCommon.h"
#include "tests/app/PlaythroughFixture.h"
#include "support/RouteFollower.h"

using namespace testsupport;

namespace {

using engine::GameObject;

bool overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LevelOutcomePlayTest : public PlaythroughTest {
 protected:
  /// The splash screen's ad manager is up and has a rewarded video loaded; then the gameplay
  /// scene is set up for `level` of `mode`.
  _GameController* startWithAds(CurrentMode mode, int level) {
    eng->scenes().loadNow("SplashScreen");
    runFor(1.0f);
    EXPECT_NE(AdsManager_Admob::instance.get(), nullptr);
    return startLevel(mode, level);
  }
  static engine::AdNetwork& ads() { return engine::AdNetwork::current(); }
  /// Runs until the full-screen ad covering the game has closed by itself.
  void watchToTheEnd() {
    ASSERT_TRUE(ads().currentShowing()) << "no ad is up";
    ASSERT_TRUE(runUntil([&] { return !ads().currentShowing(); }, 20));
    step(2);
  }
  /// Closes the interstitial shown behind a result dialog, as a player does first.
  void closeTheInterstitial() {
    ASSERT_TRUE(runUntil([&] { return ads().currentShowing().has_value(); }, 5)) << "no interstitial";
    runFor(1.1f);  // its close button comes after a second
    ASSERT_TRUE(ads().closeCurrent());
    step(2);
  }
  /// The level reports all its objectives, as the finish points and the end cut-scene do; then
  /// the win dialog is shown and its interstitial closed.
  void winByReports(_GameController* level) {
    for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
    ASSERT_TRUE(level->levelWon());
    const std::string dialog = level->currentLevel == level->PlayableLevels ? "Canvas/FinalComplete" : "Canvas/LevelComplete";
    ASSERT_TRUE(runUntil([&] { return shown(dialog); }, 5));
    closeTheInterstitial();
  }
  /// The level is lost (its clock ran out, or its last chance went), the failed dialog is up and
  /// its interstitial closed.
  void loseAndShowTheDialog() {
    GameManager::Instance().GameLoose(0);
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
    closeTheInterstitial();
  }
  /// Drives the level along its route from the line-up, calling `each` every frame, until the
  /// level is won or lost (or `seconds` have run).
  void driveTheRoute(_GameController* level, const std::function<void()>& each, float seconds) {
    boardTheCar(level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
    auto* controller = level->player->GetComponent<engine::CarController>();
    controller->setInputSource(
        std::make_shared<RouteFollower>(level->currentLevelData()->LevelObject->GetComponent<LevelRoute>()));
    runUntil(
        [&] {
          each();
          return level->levelWon() || GameManager::Instance().GameStatus.has_value();
        },
        seconds);
    controller->setInputSource(nullptr);
  }
  /// The level's last finish line (the trigger tagged "Finish").
  static GameObject* finishLine(_GameController* level) {
    for (GameObject* o : engine::loadedObjects(true))
      if (o->CompareTag("Finish") && o->transform()->IsChildOf(level->currentLevelData()->LevelObject->transform())) return o;
    return nullptr;
  }
  int savedCoins() const { return savedFile()["Coins"].get<int>(); }
};

// A loss that arrives once the car is past the last finish (the clock running out in the glide
// or the cut-scene, a last chance lost on the way) does not take the won level away: no defeat
// banner, the win pays, unlocks the next level and offers the next level.
TEST_F(LevelOutcomePlayTest, AFinishedLevelIsNotLostAfterTheFinish) {
  enum class Late { ClockRunsOut, ChancesRunOut };
  for (Late late : {Late::ClockRunsOut, Late::ChancesRunOut}) {
    SCOPED_TRACE(late == Late::ClockRunsOut ? "the clock runs out" : "the chances run out");
    SaveData::Instance.reset();
    GameManager::ResetToDefaults();
    _GameController* level = startLevel(CurrentMode::CareerMode, 2);
    SaveData::Instance->CareerLevel = 2;  // the highest unlocked level
    auto* presentation = level->GetComponent<GamePlayController>();
    GameObject* finish = finishLine(level);
    ASSERT_NE(finish, nullptr);
    bool shortened = false, sawDefeat = false;
    std::string clockAtFinish;
    driveTheRoute(
        level,
        [&] {
          // Just before the finish line: 2 s left on the clock, less than the finish glide and
          // the cut-scene take.
          if (!shortened &&
              glm::length(level->player->transform()->position() - finish->transform()->position()) < 25) {
            shortened = true;
            if (late == Late::ClockRunsOut) level->LevelTime = 2;
          }
          if (clockAtFinish.empty() && level->player && !level->player->activeSelf()) {
            clockAtFinish = level->Game_Elements.Timer_txt->text;
            if (late == Late::ChancesRunOut)
              while (presentation->Chances > 0) presentation->UpdateChances();
          }
          sawDefeat |= shown("Canvas/LevelDefeat") || shown("Canvas/LevelFailed");
        },
        200);
    ASSERT_TRUE(shortened);
    EXPECT_FALSE(sawDefeat);
    EXPECT_TRUE(level->levelWon());
    EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
    EXPECT_EQ(SaveData::Instance->CareerLevel, 3) << "the next level is unlocked";
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelComplete"); }, 5));
    EXPECT_TRUE(shown("Canvas/LevelVictory"));
    EXPECT_FALSE(shown("Canvas/LevelDefeat"));
    EXPECT_EQ(level->Game_Elements.Timer_txt->text, clockAtFinish) << "the clock stood still from the finish on";
  }
  EXPECT_EQ(errors(), "");
}

// After a loss, a report that still comes in (a finish point the car rolls through behind the
// dialog) does not run the loss again: one jingle, one interstitial.
TEST_F(LevelOutcomePlayTest, ALateReportAfterALossChangesNothing) {
  _GameController* level = startWithAds(CurrentMode::CareerMode, 1);
  AdsManager_Admob* manager = AdsManager_Admob::instance.get();
  GameManager::Instance().GameLoose(0);
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
  GameManager::Instance().TaskComplete();
  runFor(2.5f);
  EXPECT_EQ(manager->onInterstitialClosedEvent.count(level, &_GameController::InterStitialIsClosed), 1)
      << "one interstitial for one outcome";
  EXPECT_TRUE(shown("Canvas/LevelFailed"));
  EXPECT_FALSE(level->levelWon());
}

// The double reward pays once per offer: a video closed early pays nothing, and pressing again
// and watching to the end pays the level's payout a second time, once.
TEST_F(LevelOutcomePlayTest, DoubleRewardPaysOnceAfterAVideoClosedEarly) {
  _GameController* level = startWithAds(CurrentMode::CareerMode, 1);
  winByReports(level);
  if (HasFatalFailure()) return;
  const int paid = SaveData::Instance->Coins;
  auto chip = [] { return at("Canvas/CoinPanel/CoinText")->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(chip(), std::to_string(paid)) << "the HUD's coin chip has the payout in it (it kept the coins picked up)";
  tap("Canvas/LevelComplete/DoubleReward");
  ASSERT_TRUE(ads().currentShowing()) << "the first press shows the video";
  runFor(2);
  ASSERT_TRUE(ads().closeCurrent());
  step(2);
  EXPECT_EQ(SaveData::Instance->Coins, paid) << "closed early: no reward";
  // The next video has to load first: this press asks for it, the next one shows it.
  tap("Canvas/LevelComplete/DoubleReward");
  EXPECT_FALSE(ads().currentShowing());
  EXPECT_EQ(level->InfoText->text, "AD NOT FOUND");
  runFor(1);
  tap("Canvas/LevelComplete/DoubleReward");
  watchToTheEnd();
  EXPECT_EQ(SaveData::Instance->Coins, paid + level->total);
  EXPECT_EQ(level->T_reward->text, std::to_string(2 * level->total));
  EXPECT_EQ(chip(), std::to_string(paid + level->total)) << "and the doubling";
  EXPECT_FALSE(shown("Canvas/LevelComplete/DoubleReward"));
  EXPECT_EQ(savedCoins(), paid + level->total) << "the doubled payout is written at once";
}

// A balance at the top of the coin range stays there, in memory and on disk, whatever pays
// into it: the level's payout, its doubling after a video, a coin picked up on the road and the
// menus' free coins. Before, each of them wrapped the balance round to about minus two billion.
TEST_F(LevelOutcomePlayTest, ABalanceAtTheTopOfTheRangeStaysThereWhenMoreIsPaid) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  _GameController* level = startWithAds(CurrentMode::CareerMode, 1);
  SaveData::Instance->Coins = kTop - 5;
  winByReports(level);
  if (HasFatalFailure()) return;
  EXPECT_EQ(SaveData::Instance->Coins, kTop) << "the payout";
  EXPECT_EQ(savedCoins(), kTop);
  tap("Canvas/LevelComplete/DoubleReward");
  watchToTheEnd();
  EXPECT_EQ(SaveData::Instance->Coins, kTop) << "the doubled payout";
  EXPECT_EQ(savedCoins(), kTop);

  startLevel(CurrentMode::CareerMode, 1);
  engine::Collider* coin = nullptr;
  for (GameObject* o : engine::loadedObjects(false))
    if (o->CompareTag("Coin") && o->GetComponent<engine::Collider>()) coin = o->GetComponent<engine::Collider>();
  ASSERT_NE(coin, nullptr);
  CarDetector* detector = nullptr;
  for (GameObject* o : engine::loadedObjects(false))
    if (!detector) detector = o->GetComponent<CarDetector>();
  ASSERT_NE(detector, nullptr);
  detector->OnTriggerEnter(coin);  // as the car's trigger contact with the coin does
  EXPECT_EQ(SaveData::Instance->Coins, kTop) << "a coin picked up";

  menus::GrantFreeCoins();
  EXPECT_EQ(SaveData::Instance->Coins, kTop) << "the free coins";
  EXPECT_EQ(savedCoins(), kTop);
  EXPECT_EQ(errors(), "");
}

// A level's reward near the top of its range pays the top with the bonus, and its doubling
// shows twice that; before, the reward and the bonus wrapped round to a debt of about two
// billion coins, which the win took from the balance.
TEST_F(LevelOutcomePlayTest, ARewardNearTheTopOfItsRangePaysTheTop) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  _GameController* level = startWithAds(CurrentMode::CareerMode, 1);
  level->Levels[0].RewardLevels[0].RewardInfo[0].RewardAmount = kTop;
  SaveData::Instance->Coins = 100;
  winByReports(level);
  if (HasFatalFailure()) return;
  EXPECT_EQ(level->total, kTop);
  EXPECT_EQ(level->T_reward->text, std::to_string(kTop));
  EXPECT_EQ(SaveData::Instance->Coins, kTop);
  EXPECT_EQ(savedCoins(), kTop);
  tap("Canvas/LevelComplete/DoubleReward");
  watchToTheEnd();
  EXPECT_EQ(level->T_reward->text, "4294967294");
  EXPECT_EQ(SaveData::Instance->Coins, kTop);
  EXPECT_EQ(errors(), "");
}

// A level lost on time and revived with +3 CHANCES gets its clock back: it runs from the full
// budget and can run out again. The defeat banner leaves with the dialog, so it is not over the
// rest of the attempt or over "LEVEL COMPLETE" at the win.
TEST_F(LevelOutcomePlayTest, ARevivedLevelHasAClockThatRunsOutAndNoDefeatBanner) {
  _GameController* level = startWithAds(CurrentMode::CareerMode, 1);
  level->LevelTime = 2;
  ASSERT_TRUE(runUntil([&] { return GameManager::Instance().GameStatus.has_value(); }, 4)) << "lost on time";
  EXPECT_EQ(level->Game_Elements.Timer_txt->text, "00:00");
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
  closeTheInterstitial();
  tap("Canvas/LevelFailed/ReviveChances");
  watchToTheEnd();
  EXPECT_FALSE(GameManager::Instance().GameStatus.has_value()) << "revived";
  EXPECT_FALSE(shown("Canvas/LevelFailed"));
  EXPECT_FALSE(shown("Canvas/LevelDefeat"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_GT(level->LevelTime, 85) << "the full 1:30 again";
  EXPECT_EQ(level->Game_Elements.Timer_txt->color, engine::Color::white());
  const std::string clock = level->Game_Elements.Timer_txt->text;
  runFor(1.05f);
  EXPECT_NE(level->Game_Elements.Timer_txt->text, clock) << "and ticking";

  // The clock can run out again.
  level->LevelTime = 2;
  ASSERT_TRUE(runUntil([&] { return GameManager::Instance().GameStatus.has_value(); }, 4));
  EXPECT_EQ(level->Game_Elements.Timer_txt->text, "00:00");
  EXPECT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
  EXPECT_TRUE(shown("Canvas/LevelDefeat"));
}

TEST_F(LevelOutcomePlayTest, TheDefeatBannerIsGoneWhenARevivedLevelIsWon) {
  _GameController* level = startWithAds(CurrentMode::CarStuntMode, 1);
  loseAndShowTheDialog();
  if (HasFatalFailure()) return;
  tap("Canvas/LevelFailed/ReviveChances");
  watchToTheEnd();
  EXPECT_EQ(level->GetComponent<GamePlayController>()->Chances, 3);
  EXPECT_FALSE(shown("Canvas/LevelDefeat"));
  for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelComplete"); }, 5));
  EXPECT_TRUE(shown("Canvas/LevelVictory"));
  EXPECT_FALSE(shown("Canvas/LevelDefeat"));
}

// What the failed dialog offers follows the level: MORE TIME only where a clock runs.
TEST_F(LevelOutcomePlayTest, MoreTimeIsOfferedOnlyOnATimedLevel) {
  struct Case {
    CurrentMode mode;
    bool timed;
  };
  for (Case c : {Case{CurrentMode::CareerMode, true}, Case{CurrentMode::FreeMode, false},
                 Case{CurrentMode::CarStuntMode, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameManager::ResetToDefaults();
    startLevel(c.mode, 1);
    GameManager::Instance().GameLoose(0);
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
    EXPECT_EQ(shown("Canvas/LevelFailed/ReviveTime"), c.timed);
    EXPECT_TRUE(shown("Canvas/LevelFailed/ReviveChances"));
  }
}

// The failed dialog says what ran out. It read "OUT OF CHANCES OR TIME" on every loss, also on
// levels that have no clock.
TEST_F(LevelOutcomePlayTest, TheFailedDialogSaysWhatRanOut) {
  enum class Loss { Clock, Chances };
  struct Case {
    CurrentMode mode;
    Loss loss;
    const char* reason;
  };
  for (Case c : {Case{CurrentMode::CareerMode, Loss::Clock, "OUT OF TIME"},
                 Case{CurrentMode::CareerMode, Loss::Chances, "OUT OF CHANCES"},
                 Case{CurrentMode::FreeMode, Loss::Chances, "OUT OF CHANCES"},
                 Case{CurrentMode::CarStuntMode, Loss::Chances, "OUT OF CHANCES"}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + c.reason);
    GameManager::ResetToDefaults();
    _GameController* level = startLevel(c.mode, 1);
    if (c.loss == Loss::Clock) {
      level->LevelTime = 2;  // the clock ticks from the line-up on
    } else {
      auto* presentation = level->GetComponent<GamePlayController>();
      while (presentation->Chances > 0) presentation->UpdateChances();
    }
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 8));
    EXPECT_EQ(at("Canvas/LevelFailed/Reason")->GetComponent<engine::Text>()->text, c.reason);
  }
  EXPECT_EQ(errors(), "");
}

// The dialogs' titles and reward lines are drawn above the dark overlay of the dialog they go
// with: no image drawn after a shown text covers it.
TEST_F(LevelOutcomePlayTest, ResultTextsAreDrawnAboveTheDialogOverlay) {
  // Texts of the banner and the dialog that are covered by an image drawn after them.
  auto covered = [&](std::vector<std::string> roots) -> std::string {
    const auto& layout = engine::UISystem::get().layout();
    auto inside = [&](GameObject* o) {
      for (const auto& r : roots)
        for (engine::Transform* t = o->transform(); t; t = t->parent())
          if (t->gameObject() == at(r)) return true;
      return false;
    };
    std::string out;
    for (size_t i = 0; i < layout.size(); ++i) {
      auto* text = dynamic_cast<engine::Text*>(layout[i].graphic);
      if (!text || text->text.empty() || !inside(layout[i].object)) continue;
      for (size_t j = i + 1; j < layout.size(); ++j) {
        auto* image = dynamic_cast<engine::Image*>(layout[j].graphic);
        if (image && image->color.a > 0 && overlap(layout[j].rect, layout[i].rect))
          out += "\"" + text->text + "\" (" + layout[i].object->name() + ") under " + layout[j].object->name() + "\n";
      }
    }
    return out;
  };
  _GameController* level = startLevel(CurrentMode::CareerMode, 2);
  for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelComplete"); }, 5));
  step(2);
  EXPECT_TRUE(shown("Canvas/LevelVictory"));
  EXPECT_EQ(covered({"Canvas/LevelVictory", "Canvas/LevelComplete"}), "");
  EXPECT_NE(level->T_reward->text, "0");

  startLevel(CurrentMode::CareerMode, 2);
  GameManager::Instance().GameLoose(0);
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
  step(2);
  EXPECT_TRUE(shown("Canvas/LevelDefeat"));
  EXPECT_EQ(covered({"Canvas/LevelDefeat", "Canvas/LevelFailed"}), "");
}

// Progress that changes hands is on disk at once: the payout of a replayed level, coins picked
// up on a level that is then left, and everything in memory when the application is sent away.
TEST_F(LevelOutcomePlayTest, ProgressIsWrittenWhereItChangesHands) {
  // Level 1 already won: winning it again pays but unlocks nothing.
  eng->scenes().loadNow("SplashScreen");
  step(2);
  SaveData::Instance->CareerLevel = 2;
  SaveLoad::SaveProgress();
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  const int before = SaveData::Instance->Coins;
  for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
  ASSERT_TRUE(level->levelWon());
  EXPECT_EQ(SaveData::Instance->Coins, before + level->total);
  EXPECT_EQ(savedCoins(), before + level->total) << "the payout of a replayed level";

  // Coins picked up, then the level left from the pause menu.
  startLevel(CurrentMode::FreeMode, 1);
  SaveData::Instance->Coins += 3;  // as the car detector counts picked-up coins
  level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  level->PauseGame();
  step();
  tap("Canvas/PauseMenu/Menu");
  EXPECT_EQ(savedCoins(), SaveData::Instance->Coins) << "leaving the level";

  // The application goes to the background in the middle of a level.
  startLevel(CurrentMode::FreeMode, 1);
  SaveData::Instance->Coins += 2;
  eng->applicationPause(true);
  EXPECT_EQ(savedCoins(), SaveData::Instance->Coins) << "the application pausing";
  eng->applicationPause(false);
  EXPECT_EQ(errors(), "");
}

// Quitting the game writes what is in memory: coins picked up in a level that is never left.
TEST(QuitTest, QuittingWritesTheProgressInMemory) {
  testsupport::TempFolder dir;
  GameManager::ResetToDefaults();
  GameManager::Instance().Initialized = true;
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->Coins = 77;
  app::Options options;
  options.headless = true;
  options.scene = "CarMenu";
  options.frames = 3;
  options.dataDir = dir.path();
  options.configDir = dir / "config";
  EXPECT_EQ(app::runGame(options), 0);
  std::ifstream in(dir / SaveLoad::kFileName);
  ASSERT_TRUE(in) << "no save file";
  EXPECT_EQ(nlohmann::json::parse(in)["Coins"], 77);
  SaveData::Instance.reset();
  GameManager::ResetToDefaults();
  engine::DataFolder::configure({});
}

}  // namespace

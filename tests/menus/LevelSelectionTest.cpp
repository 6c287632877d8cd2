// Mode and level selection on a fixture scene: the level buttons for each saved counter, the
// click order, unlock and free coins by video, unknown modes, and the back key.
#include "support/MenuFixture.h"
#include "menus/LevelSelection.h"
#include "platform/audio/AudioSource.h"

using namespace testsupport;

namespace {

// Loads the MenuLevels fixture scene, calls the level screen's methods as its buttons would, then
// checks the scene objects, the game state and the save. Tests that need a certain progress write
// the counter into SaveData before SelectMode, which fills LevelButtons for the chosen mode. The
// helpers read a button through its child positions: 0 highlight, 1 status word, 2 lock icon, 3
// level number, 4 marker. Changing the child order in the scene therefore breaks them. Video tests
// call startAds before the scene loads, and scene changes are seen only after stepping frames.
class LevelSelectionTest : public MenuFixture {
 protected:
  // Looks the screen up on each call, so no pointer outlives a scene that load has replaced.
  LevelSelection* screen() { return engine::GameObject::FindObjectOfType<LevelSelection>(); }
  static std::string child(engine::Button* b, int i) {
    return b->transform()->GetChild(i)->gameObject()->GetComponent<engine::Text>()->text;
  }
  static bool shown(engine::Button* b, int i) { return b->transform()->GetChild(i)->gameObject()->activeSelf(); }
  // The status word of every cached button, and where the marker and highlight are.
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (auto& b : screen()->LevelButtons) out.push_back(child(b.get(), 1));
    return out;
  }
  // Gives the 1-based number of the single button showing this child, 0 if none does, and minus
  // the count if several do. Shown on buttons 2 and 5, it returns -2, which can't be mistaken for
  // a level number.
  int only(int childIndex) {
    int at = -1, n = 0;
    for (size_t i = 0; i < screen()->LevelButtons.size(); ++i)
      if (shown(screen()->LevelButtons[i].get(), childIndex)) at = static_cast<int>(i) + 1, ++n;
    return n == 1 ? at : (n == 0 ? 0 : -n);
  }
};

const std::string C = "COMPLETED", S = "SELECTED", L = "LOCKED";

TEST_F(LevelSelectionTest, ButtonsFollowTheSavedCounterOfTheMode) {
  struct Case {
    int counter;
    std::vector<std::string> words;
    int marker, highlight;
  };
  // With counter 3, levels 1 and 2 are completed, level 3 is selected and highlighted, and the
  // marker is one further on, at 4. Counter 7 is the end case: six levels completed, none
  // selected, so no highlight, while the marker still moves to 8.
  const std::vector<Case> cases = {
      {1, {S, L, L, L, L, L, L, L}, 2, 1},
      {3, {C, C, S, L, L, L, L, L}, 4, 3},
      {6, {C, C, C, C, C, S, L, L}, 7, 6},
      {7, {C, C, C, C, C, C, L, L}, 8, 0},
  };
  for (const Case& c : cases) {
    SaveData::Instance->CareerLevel = c.counter;
    load("MenuLevels");
    screen()->SelectMode(0);
    SCOPED_TRACE("counter " + std::to_string(c.counter));
    // Fatal on failure, because the loop below indexes eight buttons.
    ASSERT_EQ(screen()->LevelButtons.size(), 8u);
    EXPECT_EQ(statuses(), c.words);
    EXPECT_EQ(only(4), c.marker);
    EXPECT_EQ(only(0), c.highlight);
    for (size_t i = 0; i < 8; ++i) {
      engine::Button* b = screen()->LevelButtons[i].get();
      // Unlocking stops at six: counter 7 gives min(7, 6) = 6, so indices 0 to 5 are open and
      // levels 7 and 8 stay locked.
      bool unlocked = static_cast<int>(i) < std::min(c.counter, 6);
      EXPECT_EQ(child(b, 3), std::to_string(i + 1));
      EXPECT_EQ(shown(b, 2), !unlocked) << "lock icon of level " << i + 1;
      // An unlocked button has two listeners, the level start and the click sound. A locked one
      // has none, so clicking it can't start a level.
      EXPECT_EQ(b->onClick.runtimeCount(), unlocked ? 2 : 0) << "level " << i + 1;
    }
  }
  EXPECT_TRUE(active("CareerPanel"));
  EXPECT_TRUE(active("LevelPanel"));
  EXPECT_FALSE(active("Modes"));
  EXPECT_FALSE(active("New")) << "the mode buttons' first child is hidden";
}

TEST_F(LevelSelectionTest, ClickStartsTheShownLevelBeforeTheClickSoundAndTolevelsTwiceDoesNotDouble) {
  SaveData::Instance->FreeLevel = 3;
  load("MenuLevels");
  screen()->SelectMode(1);
  // SelectMode has already built the buttons. This second pass must not add listeners again, or
  // the count below would be 4 and one click would start the level twice.
  screen()->Tolevels();
  ASSERT_EQ(screen()->LevelButtons.size(), 3u);
  engine::Button* third = screen()->LevelButtons[2].get();
  EXPECT_EQ(third->onClick.runtimeCount(), 2);
  log.clear();
  ASSERT_TRUE(third->Click());
  // Compared with the number printed on the button, so the label and the level started can't drift
  // apart.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, std::stoi(child(third, 3)));
  EXPECT_EQ(GameManager::Instance().currentmode, CurrentMode::FreeMode);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_EQ(log.countExact("level_selection_completed=====level_selection_completed======completed"), 1)
      << "one PlayLevel per click";
  EXPECT_TRUE(active("Loading"));
  // The load runs over several frames. The limit of 20 lets a load that never ends fail the check
  // below instead of hanging the test.
  for (int i = 0; i < 20 && sceneName() == "MenuLevels"; ++i) step();
  EXPECT_EQ(sceneName(), "MenuAfter");
}

TEST_F(LevelSelectionTest, PlayLevelRunsBeforeTheClickSound) {
  load("MenuLevels");
  screen()->SelectMode(2);
  engine::Button* first = screen()->LevelButtons[0].get();
  // A stand-in click source with no clip: Play warns, so the log shows the order of the two.
  log.clear();
  first->Click();
  std::vector<std::string> order;
  for (auto& line : log.lines())
    if (line.text.find("level_selection_completed") != std::string::npos) order.push_back("level");
    else if (line.level == engine::LogLevel::Warning && line.text.find("Click") != std::string::npos) order.push_back("click");
  // Calling front() on an empty vector is undefined, so the test must stop here if neither line
  // was logged.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "level");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_EQ(GameManager::Instance().currentmode, CurrentMode::CarStuntMode);
}

TEST_F(LevelSelectionTest, AnUnknownModeKeepsTheModeAndStillOpensItsLevels) {
  load("MenuLevels");
  // Sets free mode first, so there is an earlier mode for the unknown index 3 to leave in place.
  screen()->SelectMode(1);
  screen()->ToModes();
  EXPECT_TRUE(active("Modes"));
  EXPECT_FALSE(active("FreePanel"));
  screen()->SelectMode(3);
  EXPECT_EQ(GameManager::Instance().currentmode, CurrentMode::FreeMode);
  EXPECT_EQ(screen()->Levels.get(), find("FreeLevels"));
  EXPECT_TRUE(active("FreePanel"));
  EXPECT_EQ(screen()->LevelButtons.size(), 3u);
}

TEST_F(LevelSelectionTest, UnlockVideoRaisesTheCounterSavesAndRedrawsTheButtons) {
  startAds();
  // At 6 the last open level is still the selected one. The reward takes the counter to 7, which
  // completes level 6 and opens no further level.
  SaveData::Instance->CareerLevel = 6;
  load("MenuLevels");
  screen()->SelectMode(0);
  screen()->WatchVideoForLevel();
  watchVideoToTheEnd();
  EXPECT_EQ(SaveData::Instance->CareerLevel, 7);
  EXPECT_EQ(statuses(), (std::vector<std::string>{C, C, C, C, C, C, L, L}));
  EXPECT_EQ(only(4), 8);
  // The live record is set aside and an empty one filled from storage, so the 7 can only come from
  // what was saved. It is put back afterwards.
  auto kept = SaveData::Instance;
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->CareerLevel, 7) << "saved at once";
  SaveData::Instance = kept;
}

TEST_F(LevelSelectionTest, FreeCoinsVideoAndNoVideo) {
  startAds();
  load("MenuLevels");
  screen()->WatchVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(textOf("Coins"), "1000");
  EXPECT_FALSE(active("FreeCoins"));
  step();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

  // The next video is still loading: no video, "AD NOT FOUND".
  screen()->WatchVideoForLevel();
  EXPECT_EQ(textOf("Info"), "AD NOT FOUND");
  // A handler left behind here would pay out with some later video that the player started for
  // another reason.
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
}

TEST_F(LevelSelectionTest, AnUnlockLeftPendingAndALaterFreeCoinsRequestBothPay) {
  startAds();
  load("MenuLevels");
  screen()->SelectMode(0);
  screen()->WatchVideoForLevel();
  eng->runFor(1, kFrame);
  // Closing the video after one second earns no reward, so the unlock handler stays registered.
  // The free coins request then adds its own, and the one finished video runs both: counter 1 to
  // 2, coins 0 to 1000.
  ASSERT_TRUE(network->closeCurrent());
  eng->runFor(0.5f, kFrame);
  EXPECT_EQ(SaveData::Instance->CareerLevel, 1);
  AdsManager_Admob::instance->IsRewardedVideoAvailable();  // asks for the next one
  eng->runFor(0.7f, kFrame);
  screen()->WatchVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(SaveData::Instance->CareerLevel, 2);
  EXPECT_EQ(coins(), 1000);
}

TEST_F(LevelSelectionTest, BackKeyOnAndroidLoadsThePreviousScene) {
  engine::Application::setPlatform("Android");
  load("MenuLevels");
  holdBackKey(true);
  step();
  // In this scene MenuAfter is the target of the back key as well as of a started level.
  EXPECT_EQ(sceneName(), "MenuAfter");
}

}  // namespace

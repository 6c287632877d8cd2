// The main menu on a fixture scene: start-up order and volume, the back key, the rewarded
// video with and without an ad, the loading read-out, the links and the save reset.
#include "support/MenuFixture.h"
#include "menus/MainMenu.h"
#include "menus/MenuCommon.h"
#include "platform/ui/Slider.h"

using namespace testsupport;

namespace {

// Runs the main menu on the MenuMain fixture scene and checks its texts, dialogs, audio, saved
// coins and opened links. Values the menu reads at start-up, such as SoundVal and Coins, are
// written before the scene loads. After that the tests call the button methods directly and step
// frames for whatever happens over time. WatchVideo registers a handler on the ads manager's
// shared completion event; it runs when a reward arrives and is then removed, so the event's count
// shows whether a request is still open.
class MainMenuTest : public MenuFixture {
 protected:
  MainMenu* menu() { return engine::GameObject::FindObjectOfType<MainMenu>(); }
};

TEST_F(MainMenuTest, VolumeIsTheSavedValueOnTheFirstFrameAndFullFromTheNext) {
  GameManager::Instance().SoundVal = 0.4f;
  // Starts from a paused listener, so the check after the step proves that the menu itself resumes
  // it.
  engine::AudioListener::setPause(true);
  SaveData::Instance->Coins = 250;
  load("MenuMain");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_FLOAT_EQ(menu()->SoundSlider->value(), 0.4f);
  EXPECT_EQ(textOf("Coins"), "250");
  EXPECT_EQ(textOf("Coins2"), "250");
  EXPECT_FALSE(active("Exit"));
  EXPECT_FALSE(active("Loading")) << "left as the scene has it";
  // The slider's change handler logs the value. No "0.4" line means that placing the slider at
  // start-up did not run it, while the move to 0.7 below logs exactly once.
  EXPECT_EQ(log.count(engine::LogLevel::Info, "0.4"), 0) << "the initial value does not reach the listener";
  step();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FLOAT_EQ(GameManager::Instance().SoundVal, 0.4f) << "the game state keeps its value";
  menu()->SoundSlider->setValue(0.7f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  EXPECT_FLOAT_EQ(GameManager::Instance().SoundVal, 0.7f);
  EXPECT_EQ(log.countExact("0.7"), 1);
}

TEST_F(MainMenuTest, BackKeyOpensTheExitDialogOnAndroidOnly) {
  load("MenuMain");
  // The key stays held across the platform change, so the platform is the only difference between
  // the two steps.
  holdBackKey(true);
  step();
  EXPECT_FALSE(active("Exit")) << "not on this platform";
  engine::Application::setPlatform("Android");
  step();
  EXPECT_TRUE(active("Exit"));
  find("Exit")->SetActive(false);
  step();
  EXPECT_TRUE(active("Exit")) << "shown again while the key is held";
  // The dialog is hidden only after a frame with the key released; with the key still down, the
  // next step would open it again.
  holdBackKey(false);
  step();
  find("Exit")->SetActive(false);
  step();
  EXPECT_FALSE(active("Exit"));
  menu()->Exit();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, FreeCoinsVideoPaysOnceAndIsSaved) {
  startAds();
  SaveData::Instance->Coins = 100;
  // Puts 100 coins in storage first, so the 1100 read back at the end must come from a save made
  // after the reward.
  SaveLoad::SaveProgress();
  load("MenuMain");
  menu()->WatchVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(coins(), 1100);
  EXPECT_EQ(textOf("Coins"), "1100");
  EXPECT_FALSE(active("FreeCoins"));
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
  EXPECT_EQ(savedCoins(), 1100) << "the free coins are kept at once";
}

TEST_F(MainMenuTest, NoVideoReadySaysAdNotFoundInRed) {
  // With NoFill no ad arrives, so WatchVideo must report that and register no handler.
  startAds(engine::AdsBehaviour::NoFill);
  load("MenuMain");
  menu()->WatchVideo();
  auto* info = find("Info")->GetComponent<engine::Text>();
  EXPECT_EQ(info->text, "AD NOT FOUND");
  EXPECT_FLOAT_EQ(info->color.r, 1);
  EXPECT_FLOAT_EQ(info->color.g, 0);
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
  EXPECT_EQ(coins(), 0);
}

TEST_F(MainMenuTest, AVideoClosedEarlyLeavesItsHandlerToPayWithTheNextReward) {
  startAds();
  load("MenuMain");
  menu()->WatchVideo();
  eng->runFor(1, kFrame);
  // Closed after one second, before the reward is earned: no coins, but the handler remains on the
  // event.
  ASSERT_TRUE(network->closeCurrent());
  eng->runFor(1.5f, kFrame);
  EXPECT_EQ(coins(), 0);
  // The next video may still be loading. If the first check fails, 0.7 seconds more are run and it
  // is checked once again.
  ASSERT_TRUE(menus::RewardedVideoReady() || (eng->runFor(0.7f, kFrame), menus::RewardedVideoReady()));
  menu()->WatchVideo();
  watchVideoToTheEnd();
  // Two handlers of 1000 each run on the single reward, and both are gone afterwards.
  EXPECT_EQ(coins(), 2000) << "both requests pay on the one reward";
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
}

TEST_F(MainMenuTest, PlayShowsTheLoadingReadoutAndLoadsTheNextScene) {
  load("MenuMain");
  menu()->PlayBtn();
  EXPECT_TRUE(active("Loading"));
  for (int i = 0; i < 20 && sceneName() == "MenuMain"; ++i) step();
  EXPECT_EQ(sceneName(), "MenuAfter");
}

TEST_F(MainMenuTest, LoadingReadoutCutsDownAndShowsFullFromNinetyPercent) {
  struct Case { float progress; const char* text; };
  // The percent is cut, not rounded: 0.899 gives 89.9 and shows 89%. From 0.9 on the text jumps to
  // 100%, so 90% to 99% never appear.
  for (Case c : {Case{0, "0%"}, Case{0.45f, "45%"}, Case{0.899f, "89%"}, Case{0.9f, "100%"}, Case{1, "100%"}})
    EXPECT_EQ(menus::LoadingPercent(c.progress), c.text) << c.progress;
}

TEST_F(MainMenuTest, LinksOpenTheStorePageAndTheGivenAddresses) {
  load("MenuMain");
  menu()->ShowRateUs();
  menu()->MoreFunBtn("https://example.com/more");
  menu()->PrivacypolicyBtn("https://example.com/privacy");
  // Fatal on failure, as the lines below index three entries.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], std::string(menus::kStoreHost) + "/store/apps/details?id=" + engine::Application::identifier());
  EXPECT_EQ(opened[1], "https://example.com/more");
  EXPECT_EQ(opened[2], "https://example.com/privacy");
}

TEST_F(MainMenuTest, ResetSaveDataStartsAFreshRecordAndLeavesTheCoinTexts) {
  SaveData::Instance->Coins = 900;
  SaveData::Instance->CareerLevel = 4;
  // Stores the old progress, so the later check of savedCoins proves that the reset also reaches
  // storage and not just the record in memory.
  SaveLoad::SaveProgress();
  load("MenuMain");
  menu()->ResetSaveData();
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(SaveData::Instance->CareerLevel, 1);
  EXPECT_EQ(savedCoins(), 0);
  // The reset does not redraw the texts, so the old amount stays on screen although the record
  // holds 0.
  EXPECT_EQ(textOf("Coins"), "900");
}

TEST_F(MainMenuTest, ResumingRestartsTheAudioAndPausingSaysSo) {
  load("MenuMain");
  // Lets the start-up rise to full volume pass first. Otherwise the 1.0 checked at the end could
  // come from that and not from resuming.
  step();
  engine::AudioListener::setVolume(0.2f);
  eng->applicationPause(true);
  EXPECT_EQ(log.countExact("App is paused"), 1);
  eng->applicationPause(false);
  step();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace

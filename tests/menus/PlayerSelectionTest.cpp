// Vehicle selection on a fixture scene of eight cars: the buttons at both ends, the raise on
// every refresh, purchases, the paint mapping, the saved locks and the free-coins video.
#include "support/MenuFixture.h"
#include "menus/MenuCommon.h"
#include "menus/PlayerSelection.h"
#include "platform/ui/Image.h"

using namespace testsupport;

namespace {

// Tests vehicle selection on the MenuCars fixture scene, where cars are numbered from 0 and
// current holds the one shown. Next and Previous move current and refresh the buttons, bars and
// price from that car's entry. A car's lock exists twice, in the screen's Players list from the
// scene and in SaveData, and the tests check how the two are brought together. Buying and the coin
// video change SaveData first of all, so tests set coins and locks there before the action that
// reads them.
class PlayerSelectionTest : public MenuFixture {
 protected:
  PlayerSelection* screen() { return engine::GameObject::FindObjectOfType<PlayerSelection>(); }
  float carY(int i) { return screen()->Players[i].PlayerObject->transform()->position().y; }
};

TEST_F(PlayerSelectionTest, ButtonsAtBothEndsAndTheBarsOfTheShownCar) {
  load("MenuCars");
  EXPECT_EQ(log.countExact("player_selection_started=====player_selection_started======started"), 1);
  EXPECT_FALSE(active("Prev"));
  EXPECT_TRUE(active("Next"));
  EXPECT_FLOAT_EQ(find("SpeedBar")->GetComponent<engine::Image>()->fillAmount(), 0.85f);
  EXPECT_FALSE(active("Loading"));
  // Seven steps lead from car 0 to car 7, the last of eight, where Next must disappear and Prev
  // remain.
  for (int i = 0; i < 7; ++i) screen()->Next();
  EXPECT_EQ(screen()->current, 7);
  EXPECT_TRUE(active("Prev"));
  EXPECT_FALSE(active("Next"));
  EXPECT_TRUE(active("Car7"));
  EXPECT_FALSE(active("Car0"));
  EXPECT_FLOAT_EQ(find("SpeedBar")->GetComponent<engine::Image>()->fillAmount(), 0.7f);
}

TEST_F(PlayerSelectionTest, StepsOutsideTheListChangeNothingAndWarn) {
  load("MenuCars");
  // The height is noted so that the rejected step can be shown to leave the car where it was.
  float y0 = carY(0);
  screen()->Previous();
  EXPECT_EQ(screen()->current, 0);
  EXPECT_FLOAT_EQ(carY(0), y0) << "no refresh";
  for (int i = 0; i < 7; ++i) screen()->Next();
  // Drops what the valid steps logged, so the warning counted below belongs to the one step past
  // the end.
  log.clear();
  screen()->Next();
  EXPECT_EQ(screen()->current, 7);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "Next from car 7"), 1);
}

TEST_F(PlayerSelectionTest, TheShownCarStaysOnItsSpotThroughEveryRefresh) {
  load("MenuCars");
  EXPECT_NEAR(carY(0), 0.35f, 1e-5f);
  // Each round shows car 1 and then car 0 again. An offset that added up on every refresh would
  // leave both cars higher after three rounds, so both must still be at 0.35.
  for (int i = 0; i < 3; ++i) {
    screen()->Next();
    screen()->Previous();
  }
  EXPECT_NEAR(carY(0), 0.35f, 1e-5f);
  EXPECT_NEAR(carY(1), 0.35f, 1e-5f);
}

TEST_F(PlayerSelectionTest, BuyingAtTheExactPriceAndOneCoinShort) {
  // Exactly the price of car 2: 500 - 500 = 0, so having just enough must count as enough.
  SaveData::Instance->Coins = 500;
  load("MenuCars");
  screen()->Next();
  screen()->Next();  // car 2: locked, 500
  EXPECT_TRUE(active("Buy"));
  EXPECT_FALSE(active("Play"));
  EXPECT_EQ(textOf("Price"), "500");
  screen()->BuyPlayerWithCoins();
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(SaveData::Instance->Players[2].Lock);
  EXPECT_FALSE(active("Buy"));
  EXPECT_TRUE(active("Play"));
  EXPECT_EQ(textOf("Coins"), "0");
  // Reads the lock back through an empty record, so the result comes from storage and not from
  // memory. The live record must return before the second purchase, which changes and checks it.
  auto kept = SaveData::Instance;
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_FALSE(SaveData::Instance->Players[2].Lock) << "saved at once";
  SaveData::Instance = kept;

  // One coin below the 500 that was enough before. The refused purchase must take nothing, keep
  // the lock and swap the cars for the purchase dialog.
  SaveData::Instance->Coins = 499;
  screen()->Next();  // car 3
  screen()->BuyPlayerWithCoins();
  EXPECT_EQ(coins(), 499);
  EXPECT_TRUE(SaveData::Instance->Players[3].Lock);
  EXPECT_TRUE(active("Purchase"));
  EXPECT_FALSE(active("Vehicles"));
  EXPECT_EQ(log.countExact("less coins"), 1);
}

TEST_F(PlayerSelectionTest, FreeCoinsCloseThePurchaseDialogAndShowTheCarsAgain) {
  startAds();
  load("MenuCars");
  screen()->Next();
  screen()->Next();
  // No coins were set, so this purchase fails on purpose and opens the dialog that the video has
  // to close again.
  screen()->BuyPlayerWithCoins();
  ASSERT_TRUE(active("Purchase"));
  screen()->WatchVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(coins(), 1000);
  EXPECT_FALSE(active("Purchase"));
  EXPECT_FALSE(active("FreeCoins"));
  EXPECT_TRUE(active("Vehicles"));
  EXPECT_EQ(textOf("Coins"), "1000");
}

TEST_F(PlayerSelectionTest, AVideoClosedEarlyLeavesItsHandlerToPayWithTheNextReward) {
  startAds();
  load("MenuCars");
  screen()->WatchVideo();
  eng->runFor(1, kFrame);
  // No reward is earned by closing early, but the first request's handler stays registered. The
  // second WatchVideo adds another, and the one finished video pays 1000 for each.
  ASSERT_TRUE(network->closeCurrent());
  eng->runFor(1.5f, kFrame);
  EXPECT_EQ(coins(), 0);
  ASSERT_TRUE(menus::RewardedVideoReady() || (eng->runFor(0.7f, kFrame), menus::RewardedVideoReady()));
  screen()->WatchVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(coins(), 2000) << "both requests pay on the one reward";
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
}

TEST_F(PlayerSelectionTest, NoVideoSaysAdNotFound) {
  // Requests bring back no ad, so the screen must show the message and pay nothing.
  startAds(engine::AdsBehaviour::NoFill);
  load("MenuCars");
  screen()->WatchVideo();
  EXPECT_EQ(textOf("Info"), "AD NOT FOUND");
  EXPECT_EQ(coins(), 0);
}

TEST_F(PlayerSelectionTest, PaintAndModelFromTheShownCar) {
  struct Case { int car, mat, player; };
  // The model is not always the car number. Car 3 gives paint 0 and model 3, while cars 5 and 7
  // give paint 1 and models 0 and 2, which is the car number less five.
  for (Case c : {Case{3, 0, 3}, Case{7, 1, 2}, Case{0, 0, 0}, Case{5, 1, 0}}) {
    load("MenuCars");
    // Set directly, without Next, so the mapping is tested apart from the display and its refresh.
    screen()->current = c.car;
    screen()->PlayLevel();
    EXPECT_EQ(GameManager::Instance().CurrentMat, c.mat) << c.car;
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, c.player) << c.car;
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(active("Loading"));
  }
  // Each earlier case is cut off by the next load. Only the last one is stepped through to its
  // scene.
  for (int i = 0; i < 20 && sceneName() == "MenuCars"; ++i) step();
  EXPECT_EQ(sceneName(), "MenuAfter");
}

TEST_F(PlayerSelectionTest, SavedLocksShowFromTheSecondRefreshOn) {
  // Car 0 is unlocked in the scene but locked in the save; car 2 the other way round.
  SaveData::Instance->Players = {{"Car0", true}, {"Car1", false}, {"Car2", false}};
  // Car 0 is first drawn as playable from the scene's lock, and only then does Locked take the
  // saved value. The Buy button therefore appears after going to car 1 and back, which draws car 0
  // a second time.
  SaveLoad::SaveProgress();
  load("MenuCars");
  EXPECT_TRUE(active("Play")) << "the first display uses the scene's lock";
  EXPECT_TRUE(screen()->Players[0].Locked) << "reconciled after it";
  screen()->Next();
  screen()->Previous();
  EXPECT_TRUE(active("Buy"));
  screen()->Next();
  screen()->Next();
  EXPECT_TRUE(active("Play")) << "car 2 bought earlier";
}

TEST_F(PlayerSelectionTest, BackLeavesForThePreviousScene) {
  load("MenuCars");
  screen()->BackBtn();
  EXPECT_EQ(log.countExact("player_selection_to_main_menu=====player_selection_to_main_menu======completed"), 1);
  // BackBtn only asks for the scene; the change shows after the next frame.
  step();
  EXPECT_EQ(sceneName(), "MenuAfter");
}

}  // namespace

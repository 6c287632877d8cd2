// The coin store on a fixture scene: item labels, purchases at equal and short coins, the
// read-out by the end of the frame, the open and close events, and the free-coins video.
#include "support/MenuFixture.h"
#include "menus/CoinsStoreManager.h"
#include "menus/StoreManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace testsupport;

namespace {

class StoreTest : public MenuFixture {
 protected:
  void open() {
    // The store starts inactive, so the search has to take in inactive objects too. Activating it
    // is what opens it, and the frame after that lets its start code fill the labels and
    // read-outs.
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (o->name() == "Store") o->SetActive(true);
    step();
  }
  // Both lookups pass true to reach the managers while the store is inactive as well.
  StoreManager* store() { return engine::GameObject::FindObjectOfType<StoreManager>(true); }
  CoinsStoreManager* coinsStore() { return engine::GameObject::FindObjectOfType<CoinsStoreManager>(true); }
  static const char* kOpened;
  static const char* kClosed;
};
// Compared as whole log lines by countExact, so a change of a single character in the reported
// text makes the counts 0.
const char* StoreTest::kOpened = "store_opened=====store_opened======started";
const char* StoreTest::kClosed = "store_closed=====store_closed======completed";

TEST_F(StoreTest, ItemButtonsAreLabelledFromTheItems) {
  load("MenuStore");
  open();
  auto* item = find("Item1")->transform();
  EXPECT_EQ(item->Find("Name")->gameObject()->GetComponent<engine::Text>()->text, "Shield");
  EXPECT_EQ(item->Find("Price")->gameObject()->GetComponent<engine::Text>()->text, "800");
  // Item1 belongs to index 1 of the list, so a shift by one between buttons and items would show
  // here.
  EXPECT_EQ(item->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite, store()->VirtualItems[1].Icon);
}

TEST_F(StoreTest, PurchaseAtEqualCoinsSavesAndTheReadoutFollowsByTheEndOfTheFrame) {
  // Exactly the price of item 0, the boundary at which a purchase still goes through.
  SaveData::Instance->Coins = 300;
  load("MenuStore");
  open();
  EXPECT_EQ(textOf("StoreCoins"), "300");
  // A click is handled in the UI phase, after the per-frame updates.
  engine::Input::get().queue(engine::InputEvent::keyDown(engine::KeyCode::None));
  find("Item0")->GetComponent<engine::Button>()->Click();
  // Coins and file are both right as soon as the click returns; the text is given until the end of
  // the next frame.
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(savedCoins(), 0);
  step();
  EXPECT_EQ(textOf("StoreCoins"), "0");
}

TEST_F(StoreTest, PurchaseOneCoinShortChangesNothing) {
  SaveData::Instance->Coins = 299;
  // Puts 299 in the file first, so that the saved value below has something to be compared with.
  SaveLoad::SaveProgress();
  load("MenuStore");
  open();
  store()->PurchaseVirtualItem(0);
  EXPECT_EQ(coins(), 299);
  EXPECT_EQ(savedCoins(), 299);
}

TEST_F(StoreTest, AnItemIdOutsideTheListChangesNothingAndWarns) {
  SaveData::Instance->Coins = 5000;
  load("MenuStore");
  open();
  // One below the first index, one past the last (the items are 0 and 1), and one far outside.
  for (int id : {-1, 2, 99}) {
    // Emptied for each id, so the count of 1 belongs to that id alone.
    log.clear();
    store()->PurchaseVirtualItem(id);
    EXPECT_EQ(coins(), 5000) << id;
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "no virtual item " + std::to_string(id)), 1);
  }
}

TEST_F(StoreTest, EachOpeningAndClosingReportsOnceAndCloseRestoresTimeAndSound) {
  load("MenuStore");
  EXPECT_EQ(log.countExact(kOpened), 0);
  open();
  EXPECT_EQ(log.countExact(kOpened), 1);
  // Frozen time and paused sound are the state that closing has to undo.
  engine::Time::setTimeScale(0);
  engine::AudioListener::setPause(true);
  store()->CloseStore();
  EXPECT_EQ(log.countExact(kClosed), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  open();
  EXPECT_EQ(log.countExact(kOpened), 2);
  // The store is open at this moment and CloseStore is not called, so the second closing report
  // comes from the unloading.
  eng->scenes().loadNow("MenuAfter");
  step();
  EXPECT_EQ(log.countExact(kClosed), 2) << "unloading closes it too";
}

TEST_F(StoreTest, CoinTextsSkipTheMissingOne) {
  SaveData::Instance->Coins = 12;
  load("MenuStore");
  open();
  coinsStore()->CoinsText = nullptr;
  // A new value after opening: MenuCoins can read 13 only if UpdateCoins got past the missing
  // text.
  SaveData::Instance->Coins = 13;
  coinsStore()->UpdateCoins();
  EXPECT_EQ(textOf("MenuCoins"), "13");
}

TEST_F(StoreTest, FreeCoinsVideoPaysAThousandAndSavesAtOnce) {
  startAds();
  load("MenuStore");
  open();
  coinsStore()->ShowRewardedVideo();
  watchVideoToTheEnd();
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(savedCoins(), 1000);
  EXPECT_EQ(textOf("MenuCoins"), "1000");
  // The handler has to be gone after paying; one left behind would pay again with the next video.
  EXPECT_EQ(AdsManager_Admob::instance->onRewardedVideoCompleteEvent.count(), 0);
}

TEST_F(StoreTest, NoVideoShowsTheMessageAndThePanelForTwoSeconds) {
  startAds(engine::AdsBehaviour::NoFill);
  load("MenuStore");
  open();
  coinsStore()->ShowRewardedVideo();
  EXPECT_EQ(textOf("StoreInfo"), "AD NOT FOUND");
  EXPECT_TRUE(active("NoVideo"));
  // Just past the two seconds the panel stays up.
  eng->runFor(2.1f, kFrame);
  EXPECT_FALSE(active("NoVideo"));
  EXPECT_EQ(coins(), 0);
}

TEST_F(StoreTest, AVideoClosedEarlyPaysWithTheNextReward) {
  startAds();
  load("MenuStore");
  open();
  coinsStore()->ShowRewardedVideo();
  // One second into the video, early enough that no reward is due yet.
  eng->runFor(1, kFrame);
  ASSERT_TRUE(network->closeCurrent());
  eng->runFor(0.5f, kFrame);
  EXPECT_EQ(coins(), 0);
  // The result is ignored; the call is made for its side effect of getting a new video, and the
  // 0.7 s that follow cover the default 0.5 s of a filled load.
  AdsManager_Admob::instance->IsRewardedVideoAvailable();
  eng->runFor(0.7f, kFrame);
  coinsStore()->ShowRewardedVideo();
  watchVideoToTheEnd();
  // Twice 1000: the payment left waiting by the closed video and the one for this video.
  EXPECT_EQ(coins(), 2000);
}

}  // namespace

// The ad manager and its facade on the local ad network: start-up, each load path (fill, no
// fill, error, slow), the retry limits, the two events with their listener rules, and the
// show and query rules.
#include "services/AdsManager_Admob.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "services/My_Ads_Manager.h"

namespace {

using engine::AdsBehaviour;
using engine::LogLevel;

// Time passes in whole frames of this length: a load of 0.5 s takes 30 frames, and the 0.6 s that
// many tests wait gives it 36.
constexpr float kFrame = 1.0f / 60.0f;

// Ad lengths short enough for tests; latencies as the defaults (0.5 s, slow 8 s).
engine::AdsSettings testSettings(AdsBehaviour behaviour) {
  // The waits in the tests are matched to these lengths: 2 s brings an interstitial to its end, 3
  // s brings a rewarded video to its reward, and the end card then stays for another 0.5 s.
  // Changing a length here means going through those waits.
  engine::AdsSettings s = engine::AdsSettings::forBehaviour(behaviour);
  s.interstitialSeconds = 2;
  s.interstitialCloseDelaySeconds = 0.5;
  s.rewardedSeconds = 3;
  s.rewardedEndCardSeconds = 0.5;
  return s;
}

// A screen that grants a reward the way the menus do: detach first, then grant.
struct RewardScreen {
  int rewards = 0;
  std::string name;
  // Null unless a test looks at the order of calls. Several screens may then write to one list,
  // which belongs to the test.
  std::vector<std::string>* trace = nullptr;
  void RewardPlayer() {
    // The listener is taken off while the event is being raised, so the event has to allow that.
    // Object and method must be the same pair that was added.
    AdsManager_Admob::instance->onRewardedVideoCompleteEvent.remove(this, &RewardScreen::RewardPlayer);
    ++rewards;
  }
  // A listener that stays attached, to count raises.
  void Count() {
    ++rewards;
    if (trace) trace->push_back(name);
  }
};

// Gives each test an engine with a local ad network and one started manager, filled loads being
// the default. A test that needs other conditions calls start again, which throws the first set
// away; the log is kept across that, so lines from both starts are in it.
class AdsManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(AdsBehaviour::Fill); }

  // A fresh engine and network with `behaviour`, and a manager in the scene, started.
  void start(AdsBehaviour behaviour, AdType adType = AdType::TestAds, AdPriority priority = AdPriority::Admob) {
    // Network and manager belong to the engine, so these raw pointers end with it and are set anew
    // below.
    manager = nullptr;
    // Assigning the new engine directly would build it while the old one still exists; the reset
    // makes sure that there is only one at a time.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    network = engine->addSystem(std::make_unique<engine::AdNetwork>(testSettings(behaviour)));
    auto* object = engine::GameObject::Create("AdsManager");
    manager = object->AddComponent<AdsManager_Admob>();
    // The fields are filled in before the first step because Start runs in that step and sends the
    // first requests with them.
    manager->adType = adType;
    manager->adPriority = priority;
    manager->appID = "scene-app";
    manager->admobInterstitalId = "scene-inter";
    manager->admobBannerId = "scene-banner";
    manager->admobRewardedId = "scene-rewarded";
    engine->step(kFrame);  // Start
  }
  void runFor(float seconds) { engine->runFor(seconds, kFrame); }

  // Loads both full-screen ads and clears the log of start-up lines.
  void loadAll() {
    // Slightly more than the 0.5 s latency, so both start-up loads are finished. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    runFor(0.6f);
    ASSERT_TRUE(manager->IsInterstitialLoaded());
    ASSERT_TRUE(manager->IsRewardedVideoLoaded());
    log.clear();
  }

  // Declared before the engine, so it is destroyed after it and still listens while the engine
  // shuts down.
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  engine::AdNetwork* network = nullptr;
  AdsManager_Admob* manager = nullptr;
};

TEST_F(AdsManagerFixture, StartSendsBothRequestsAtOnceAndInitialisesOnTheSide) {
  EXPECT_EQ(AdsManager_Admob::instance.get(), manager);
  // The two are the interstitial and the rewarded video; no banner is requested at start.
  EXPECT_EQ(network->pendingLoads(), 2u) << "requests go out before initialisation completes";
  EXPECT_FALSE(network->isInitialized());
  // At 0.3 s initialisation is done while the loads, due at 0.5 s, are not. The second wait takes
  // the time to 0.6 s and past them.
  runFor(0.3f);
  EXPECT_EQ(log.countExact("Initialized"), 1);
  runFor(0.3f);
  EXPECT_EQ(log.countExact(std::string("Interstitial Loaded ") + AdsManager_Admob::kTestInterstitialId), 1);
  EXPECT_EQ(log.countExact(std::string("HandleRewardedAdLoaded event received ") + AdsManager_Admob::kTestRewardedId), 1);
  EXPECT_TRUE(manager->IsRewardedVideoAvailable());
}

TEST_F(AdsManagerFixture, TestAdsReplaceTheSceneIdsAndLiveAdsKeepThem) {
  EXPECT_EQ(manager->appID, AdsManager_Admob::kTestAppId);
  // The ids are written out and not taken from the manager's constants, so that a changed constant
  // is noticed. They are AdMob's public test units.
  EXPECT_EQ(manager->admobInterstitalId, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(manager->admobBannerId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(manager->admobRewardedId, "ca-app-pub-3940256099942544/5224354917");
  // The ad object itself must carry the replaced id, which shows that the ids were swapped before
  // the request was made.
  EXPECT_EQ(manager->admobInterstitial->adUnitId(), manager->admobInterstitalId);

  start(AdsBehaviour::Fill, AdType::LiveAds);
  EXPECT_EQ(manager->appID, "scene-app");
  EXPECT_EQ(manager->admobInterstitial->adUnitId(), "scene-inter");
  EXPECT_EQ(manager->admobRewardBasedVideo->adUnitId(), "scene-rewarded");
}

TEST_F(AdsManagerFixture, ALaterManagerRemovesItselfAndTheFirstServesOn) {
  EXPECT_EQ(manager->gameObject()->scene(), engine->persistentScene()) << "the first survives scene loads";
  // The first manager's two loads finish here, so that the count of 0 below can only speak for the
  // duplicate.
  runFor(0.6f);
  auto* copy = engine::GameObject::Create("AdsManager (copy)")->AddComponent<AdsManager_Admob>();
  // The reference turns null when the object is destroyed, where a plain pointer would be left
  // dangling.
  engine::Ref<engine::GameObject> copyObject(copy->gameObject());
  engine->step(kFrame);
  EXPECT_FALSE(copyObject.get()) << "the duplicate's object is destroyed";
  EXPECT_EQ(AdsManager_Admob::instance.get(), manager);
  EXPECT_EQ(network->pendingLoads(), 0u) << "the duplicate requested nothing";
  EXPECT_EQ(AdsManager_Admob::Instance(), manager);
}

// Uses no fixture, because the fixture would put a manager in the scene.
TEST(AdsManagerWithoutOne, FacadeAndInstanceDoNothing) {
  engine::Engine engine;
  EXPECT_EQ(AdsManager_Admob::Instance(), nullptr);
  My_Ads_Manager::ShowInterstitial();
  My_Ads_Manager::ShowRewardedVideo();
  My_Ads_Manager::ShowBanner();
  My_Ads_Manager::HideBanner();
  // The test adds no network, so finding one here would mean that a facade call had made it.
  EXPECT_EQ(engine.system<engine::AdNetwork>(), nullptr) << "nothing touched the network";
}

// ---- failures and retries ----

class FailurePaths : public AdsManagerFixture, public ::testing::WithParamInterface<AdsBehaviour> {
 protected:
  // Replaces the fixture's own start, so that the very first load already meets the failing
  // network.
  void SetUp() override { start(GetParam()); }
};

TEST_P(FailurePaths, FourInterstitialFailuresGiveThreeRetriesThenOnlyALogLine) {
  // The four loads end at about 0.5, 1.0, 1.5 and 2.0 s. The remaining second gives an unwanted
  // fifth one time to show up.
  runFor(3.0f);  // the first load and its three retries, 0.5 s each
  EXPECT_EQ(log.count(LogLevel::Warning, "Interstitial Failed to load: Code "), 4);
  EXPECT_EQ(manager->interRecheckCounter, 3);
  EXPECT_EQ(network->pendingLoads(), 0u) << "the fourth failure is not retried";
  EXPECT_EQ(log.count(LogLevel::Warning, "Rewarded Failed To Load Code "), 1) << "rewarded loads are never retried";

  // A show of an unloaded interstitial still asks again, without touching the counter.
  manager->ShowAdmobInterstitial();
  EXPECT_FALSE(network->currentShowing());
  EXPECT_EQ(network->pendingLoads(), 1u);
  runFor(0.6f);
  // The limit is already reached, so this fifth failure is only logged: the counter stays at 3 and
  // nothing is left pending.
  EXPECT_EQ(log.count(LogLevel::Warning, "Interstitial Failed to load: "), 5);
  EXPECT_EQ(manager->interRecheckCounter, 3);
  EXPECT_EQ(network->pendingLoads(), 0u);
}

TEST_P(FailurePaths, ABigBannerFailureRetriesTheStandardBannerOnTheSharedCounter) {
  // Lets the start-up loads and their retries run out first, so that the pending loads and log
  // lines below come from banners alone.
  runFor(3.0f);
  log.clear();
  manager->RequestAndShowAdmobBigBanner();
  auto big = manager->admobBannerViewBig;
  runFor(0.5f);
  EXPECT_EQ(log.count(LogLevel::Warning, "Banner Failed to load: "), 1);
  EXPECT_EQ(manager->bannerRecheckCounter, 1);
  ASSERT_TRUE(manager->admobBannerView) << "the retry is a standard banner";
  EXPECT_EQ(manager->admobBannerView->size(), engine::AdSize::Banner());
  EXPECT_EQ(manager->admobBannerViewBig, big) << "the big banner is not asked again";

  // The retries end 0.5, 1.0 and 1.5 s from here. With the big banner's failure that makes four
  // warnings, and the counter stops at 3.
  runFor(2.0f);
  EXPECT_EQ(log.count(LogLevel::Warning, "Banner Failed to load: "), 4);
  EXPECT_EQ(manager->bannerRecheckCounter, 3);
  EXPECT_EQ(network->pendingLoads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(NoFillAndError, FailurePaths, ::testing::Values(AdsBehaviour::NoFill, AdsBehaviour::Error),
                         [](const auto& info) { return std::string(engine::adsBehaviourName(info.param)); });

TEST_F(AdsManagerFixture, ErrorAndNoFillAreToldApartInTheLog) {
  // No clearing is needed between the two starts, because each behaviour logs its own code and
  // text.
  start(AdsBehaviour::NoFill);
  runFor(0.5f);
  EXPECT_EQ(log.count(LogLevel::Warning, "Interstitial Failed to load: Code 3 (no fill)"), 1);
  start(AdsBehaviour::Error);
  runFor(0.5f);
  EXPECT_EQ(log.count(LogLevel::Warning, "Interstitial Failed to load: Code 0 (internal error)"), 1);
}

TEST_F(AdsManagerFixture, SuccessfulLoadsDoNotResetTheRetryCounter) {
  start(AdsBehaviour::NoFill);
  runFor(0.5f);
  EXPECT_EQ(manager->interRecheckCounter, 1);
  // New settings apply to loads sent from now on; the retry already under way keeps its outcome.
  // It fails at 1.0 s and raises the counter to 2, and the next retry loads at 1.5 s.
  network->setSettings(testSettings(AdsBehaviour::Fill));
  runFor(1.0f);  // the retry sent under no fill fails; the next one fills
  EXPECT_TRUE(manager->IsInterstitialLoaded());
  EXPECT_EQ(manager->interRecheckCounter, 2);

  network->setSettings(testSettings(AdsBehaviour::NoFill));
  // This request fails and uses the last retry, which takes the counter from 2 to 3. That retry
  // fails too and is not followed by another.
  manager->RequestAdmobInterstitial();
  runFor(1.0f);
  EXPECT_EQ(manager->interRecheckCounter, 3) << "one retry was left after the fill";
  EXPECT_EQ(network->pendingLoads(), 0u);
}

// ---- the slow path ----

TEST_F(AdsManagerFixture, SlowFillQueriesWhileLoadingLeaveTheLoadToFinish) {
  start(AdsBehaviour::Slow);
  // Holding the ad keeps its address in use, so a replacement could not be mistaken for it in the
  // comparison below.
  auto loading = manager->admobRewardBasedVideo;
  for (int i = 0; i < 3; ++i) {  // a player pressing the button every two seconds
    runFor(2.0f);
    EXPECT_FALSE(manager->IsRewardedVideoAvailable()) << "not yet: the screen shows AD NOT FOUND";
    EXPECT_EQ(manager->admobRewardBasedVideo, loading) << "the load under way was dropped";
  }
  // The three waits of 2 s and this one make 8.1 s, just past the slow latency.
  runFor(2.1f);  // the start-up request fills after its 8 s
  EXPECT_TRUE(manager->IsRewardedVideoAvailable());
  // A single load event also shows that none of the three queries sent a request of its own.
  EXPECT_EQ(log.count(LogLevel::Info, "HandleRewardedAdLoaded event received"), 1);
}

// ---- showing and the events ----

TEST_F(AdsManagerFixture, RewardedWatchedToTheEndRaisesOnceThenAsksForTheNext) {
  loadAll();
  RewardScreen screen;
  ASSERT_TRUE(manager->IsRewardedVideoAvailable());
  manager->onRewardedVideoCompleteEvent.add(&screen, &RewardScreen::RewardPlayer);
  auto shown = manager->admobRewardBasedVideo;
  My_Ads_Manager::ShowRewardedVideo();
  ASSERT_TRUE(network->currentShowing());
  EXPECT_FALSE(manager->IsRewardedVideoLoaded());

  // This is exactly the length of the video: the reward is given and the next video requested
  // while the end card is still open.
  runFor(3.0f);
  EXPECT_EQ(screen.rewards, 1);
  EXPECT_EQ(manager->onRewardedVideoCompleteEvent.count(), 0) << "the screen detached itself";
  EXPECT_NE(manager->admobRewardBasedVideo, shown) << "a new rewarded video is requested";
  EXPECT_EQ(log.countExact("HandleAdmobEarnedReward event rewarded 10 coins"), 1);
  // Covers both the 0.5 s of the end card and the 0.5 s latency of the new request.
  runFor(0.6f);
  EXPECT_EQ(log.count(LogLevel::Info, "HandleRewardedAdClosed event closed "), 1);
  EXPECT_TRUE(manager->IsRewardedVideoLoaded());
  EXPECT_EQ(screen.rewards, 1);
}

TEST_F(AdsManagerFixture, RewardedClosedBeforeTheRewardRaisesNothingAndListenersStay) {
  loadAll();
  RewardScreen screen;
  manager->onRewardedVideoCompleteEvent.add(&screen, &RewardScreen::Count);
  manager->onRewardedVideoCompleteEvent.add(&screen, &RewardScreen::Count);  // attached twice
  My_Ads_Manager::ShowRewardedVideo();
  // One second into a video of three, so the reward has not been earned yet.
  runFor(1.0f);
  ASSERT_TRUE(network->closeCurrent());
  runFor(1.0f);
  EXPECT_EQ(screen.rewards, 0);
  EXPECT_EQ(manager->onRewardedVideoCompleteEvent.count(&screen, &RewardScreen::Count), 2);
  EXPECT_EQ(network->pendingLoads(), 0u) << "closed without a reward: no new request";

  // It stays unloaded until asked; the query right after a show says no and asks again.
  EXPECT_FALSE(manager->IsRewardedVideoAvailable());
  EXPECT_EQ(network->pendingLoads(), 1u);
  runFor(0.6f);
  My_Ads_Manager::ShowRewardedVideo();
  runFor(3.0f);
  // Both attachments outlived the unrewarded close, so this one reward counts two.
  EXPECT_EQ(screen.rewards, 2) << "a listener attached twice is called twice";
}

TEST_F(AdsManagerFixture, ListenersAreCalledInAttachmentOrderOncePerAttachment) {
  loadAll();
  std::vector<std::string> trace;
  RewardScreen first, second;
  first.name = "first";
  second.name = "second";
  first.trace = second.trace = &trace;
  manager->onInterstitialClosedEvent.add(&first, &RewardScreen::Count);
  manager->onInterstitialClosedEvent.add(&second, &RewardScreen::Count);
  manager->onInterstitialClosedEvent.add(&first, &RewardScreen::Count);
  My_Ads_Manager::ShowInterstitial();
  // The interstitial runs its full 2 s and then closes without a call to closeCurrent.
  runFor(2.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "first"}));

  // Removing takes away one attachment; removing a pair that is not attached changes nothing.
  RewardScreen stranger;
  manager->onInterstitialClosedEvent.remove(&stranger, &RewardScreen::Count);
  // One of the two attachments of `first` goes and the other stays, so the next close makes two
  // calls. That brings `first` from 2 to 3 and `second` from 1 to 2.
  manager->onInterstitialClosedEvent.remove(&first, &RewardScreen::Count);
  trace.clear();
  runFor(0.6f);
  My_Ads_Manager::ShowInterstitial();
  runFor(2.0f);
  EXPECT_EQ(trace.size(), 2u);
  EXPECT_EQ(first.rewards, 3);
  EXPECT_EQ(second.rewards, 2);
}

TEST_F(AdsManagerFixture, ClosingAnInterstitialRaisesBeforeTheLogLineAndTheNewRequest) {
  loadAll();
  auto shown = manager->admobInterstitial;
  // Both flags start at the opposite of what is expected, so the test also fails if the listener
  // is never called.
  bool logged = true;
  bool sameObject = false;
  struct Probe {
    AdsManager_Admob* manager;
    engine::LogCapture* log;
    std::shared_ptr<engine::InterstitialAd> shown;
    bool* logged;
    bool* sameObject;
    void Closed() {
      *logged = log->contains("Interstitial Closed event received.");
      *sameObject = manager->admobInterstitial == shown;
    }
  } probe{manager, &log, shown, &logged, &sameObject};
  manager->onInterstitialClosedEvent.add(&probe, &Probe::Closed);
  manager->ShowAdmobInterstitial();
  // Long enough to pass the close delay of 0.5 s, but short of the 2 s at which the ad would end.
  runFor(1.0f);
  ASSERT_TRUE(network->closeCurrent());
  engine->step(kFrame);
  EXPECT_FALSE(logged);
  EXPECT_TRUE(sameObject);
  EXPECT_EQ(log.countExact("Interstitial Closed event received."), 1);
  EXPECT_NE(manager->admobInterstitial, shown);
  EXPECT_EQ(manager->interRecheckCounter, 0) << "the re-request after a close is not counted";
  runFor(0.6f);
  EXPECT_TRUE(manager->IsInterstitialLoaded());
}

TEST_F(AdsManagerFixture, AShowOfAnAdThatIsNotReadyShowsNothingAndAsksAgain) {
  // Right after start nothing has loaded yet.
  RewardScreen screen;
  manager->onInterstitialClosedEvent.add(&screen, &RewardScreen::Count);
  auto pending = manager->admobInterstitial;
  My_Ads_Manager::ShowInterstitial();
  EXPECT_FALSE(network->currentShowing());
  EXPECT_NE(manager->admobInterstitial, pending);
  // A show that was merely put off would have loaded at 0.5 s and closed by 2.5 s, so its event
  // would have been counted by now.
  runFor(3.0f);
  EXPECT_EQ(screen.rewards, 0) << "no event without a close";
  EXPECT_EQ(manager->onInterstitialClosedEvent.count(), 1) << "the listener waits for a real close";
}

TEST_F(AdsManagerFixture, OtherNetworkPrioritySwitchesOffRewardedButNotTheFacadesInterstitial) {
  start(AdsBehaviour::Fill, AdType::TestAds, AdPriority::OtherNetwork);
  // The priority leaves loading alone: both ads must be ready here for the refused shows below to
  // mean anything.
  loadAll();
  My_Ads_Manager::ShowRewardedVideo();
  EXPECT_FALSE(network->currentShowing());
  EXPECT_TRUE(manager->IsRewardedVideoLoaded());
  manager->ShowInterstitialAds();
  EXPECT_FALSE(network->currentShowing()) << "the manager's own priority-checked show";
  My_Ads_Manager::ShowInterstitial();
  ASSERT_TRUE(network->currentShowing());
  EXPECT_EQ(network->currentShowing()->format, engine::AdFormat::Interstitial);
}

TEST_F(AdsManagerFixture, BannersShowOnLoadAndHide) {
  manager->RequestAndShowAdmobBanner();
  manager->RequestAndShowAdmobBigBanner();
  // There is no separate show call; both banners become visible once their loads finish.
  runFor(0.6f);
  EXPECT_EQ(network->visibleBanners().size(), 2u);
  EXPECT_EQ(log.count(LogLevel::Info, "Banner Loaded: "), 2);
  manager->HideAdmobBigBanner();
  auto visible = network->visibleBanners();
  // Has to hold before the first entry is read, since indexing an empty list would be out of
  // range.
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].size, engine::AdSize::Banner());
  manager->HideAdmobBanner();
  EXPECT_TRUE(network->visibleBanners().empty());
}

}  // namespace

// The local ad network: each load path (fill, no fill, error, slow), call-backs that arrive
// only from update(), full-screen showing with its close button and reward, and banners.
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs whole frames of kFrame until `seconds` have passed.
void advance(AdNetwork& network, double seconds) {
  // Adding 0.5 rounds to the nearest frame count. A bare cast would lose a whole frame when the
  // division lands just under a whole number; 0.5 s has to be 30 frames.
  int frames = static_cast<int>(seconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) network.update(kFrame);
}

// Records every call-back of one ad, in arrival order.
struct Recorder {
  std::vector<std::string> calls;
  // Keeps the last failure and is not cleared by a later success.
  std::optional<LoadAdError> lastError;
  // The handlers hold this pointer, so the recorder must stay at its address and outlive the last
  // update that can deliver to it. Attaching several ads mixes their call-backs in one list.
  template <class Ad>
  void attach(Ad& ad) {
    ad.onAdLoaded.add([this](const AdEventArgs& a) { calls.push_back("loaded " + a.toString()); });
    ad.onAdFailedToLoad.add([this](const AdFailedToLoadEventArgs& a) {
      lastError = a.error;
      calls.push_back("failed");
    });
    // The test depends on the type of the ad, so for a type without this event the branch is left
    // out instead of failing to compile. One attach thus serves interstitials, rewarded ads and
    // banners.
    if constexpr (requires { ad.onAdClosed; })
      ad.onAdClosed.add([this](const AdEventArgs&) { calls.push_back("closed"); });
    if constexpr (requires { ad.onUserEarnedReward; })
      ad.onUserEarnedReward.add([this](const Reward& r) { calls.push_back("reward " + r.toString()); });
  }
};

// The code is compared only when fills is false, so the filling cases leave it at its default.
struct LoadCase {
  AdsBehaviour behaviour;
  double latency;  // the default latency of that behaviour
  bool fills;
  AdErrorCode code;
};

class AdLoadPaths : public ::testing::TestWithParam<LoadCase> {};

TEST_P(AdLoadPaths, LoadAnswersAfterItsLatencyWithItsOutcome) {
  const LoadCase& c = GetParam();
  AdNetwork network(AdsSettings::forBehaviour(c.behaviour));
  // Checks the table against the settings first: with a wrong latency the two waits below would
  // measure nothing useful.
  ASSERT_DOUBLE_EQ(network.settings().latencyForLoad(), c.latency);
  auto ad = network.createInterstitial("unit/1");
  Recorder rec;
  rec.attach(*ad);

  ad->loadAd(AdRequest{});
  EXPECT_TRUE(ad->isLoading());
  // Stops two frames short, which leaves room for rounding in the sum of many 1/60 steps. For 0.5
  // s that is 28 frames without an answer and an answer by frame 30; for 8 s it is 478 and 480.
  advance(network, c.latency - 2 * kFrame);
  EXPECT_TRUE(rec.calls.empty()) << "answered before its latency";
  EXPECT_FALSE(ad->isLoaded());
  advance(network, 2 * kFrame);

  // Fatal on purpose, because the first entry is read right after.
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_FALSE(ad->isLoading());
  EXPECT_EQ(ad->isLoaded(), c.fills);
  if (c.fills) {
    EXPECT_EQ(rec.calls[0], "loaded unit/1");
  } else {
    EXPECT_EQ(rec.calls[0], "failed");
    ASSERT_TRUE(rec.lastError.has_value());
    EXPECT_EQ(rec.lastError->code, c.code);
  }
}

// The last argument names each instance after its behaviour, so a failure says which path broke.
// Test names have to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(EachBehaviour, AdLoadPaths,
                         ::testing::Values(LoadCase{AdsBehaviour::Fill, 0.5, true, {}},
                                           LoadCase{AdsBehaviour::NoFill, 0.5, false, AdErrorCode::NoFill},
                                           LoadCase{AdsBehaviour::Error, 0.5, false, AdErrorCode::InternalError},
                                           LoadCase{AdsBehaviour::Slow, 8.0, true, {}}),
                         [](const auto& info) { return std::string(adsBehaviourName(info.param.behaviour)); });

TEST(AdsSettingsTest, ParsesEachBehaviourAndNamesTheOptionOnABadOne) {
  for (auto b : {AdsBehaviour::Fill, AdsBehaviour::NoFill, AdsBehaviour::Error, AdsBehaviour::Slow})
    EXPECT_EQ(parseAdsBehaviour(adsBehaviourName(b)), b);
  // Caught by hand because the message is checked too: it has to contain both the option and the
  // rejected value.
  try {
    parseAdsBehaviour("sometimes");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("--ads"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("sometimes"), std::string::npos);
  }
}

TEST(AdNetworkTest, CallBacksArriveOnlyFromUpdateAndThoseQueuedDuringDeliveryWait) {
  AdNetwork network;
  auto first = network.createInterstitial("a");
  auto second = network.createInterstitial("b");
  std::vector<std::string> order;
  // The first ad's handler starts the second load: it must not answer in the same update.
  first->onAdLoaded.add([&](const AdEventArgs&) {
    order.push_back("first");
    // Starts the load in the middle of a delivery, the case in which an answer could slip into the
    // round that is still running.
    second->loadAd(AdRequest{});
  });
  second->onAdLoaded.add([&](const AdEventArgs&) { order.push_back("second"); });

  first->loadAd(AdRequest{});
  advance(network, 0.5);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  // The second load is under way but has no answer yet, so nothing waits in the queue.
  EXPECT_EQ(network.queuedCallbacks(), 0u);
  // The second ad's half second runs from its own loadAd, not from the first one's.
  advance(network, 0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(AdNetworkTest, LoadsKeepTheOutcomeChosenWhenTheyStarted) {
  AdNetwork network;
  auto filled = network.createRewarded("r1");
  filled->loadAd(AdRequest{});
  // Changed while the first load is pending. Both loads end in the same 0.5 s, so a network that
  // looked at its settings on answering would fail both.
  network.setSettings(AdsSettings::forBehaviour(AdsBehaviour::NoFill));
  auto empty = network.createRewarded("r2");
  empty->loadAd(AdRequest{});
  advance(network, 0.5);
  EXPECT_TRUE(filled->isLoaded());
  EXPECT_FALSE(empty->isLoaded());
}

TEST(AdNetworkTest, ASecondLoadWhileLoadingIsRefused) {
  AdNetwork network;
  auto ad = network.createInterstitial("a");
  Recorder rec;
  rec.attach(*ad);
  ad->loadAd(AdRequest{});
  ad->loadAd(AdRequest{});
  EXPECT_EQ(network.pendingLoads(), 1u);
  // Twice the latency, long enough for an answer to the refused load to turn up if it had been
  // queued.
  advance(network, 1.0);
  EXPECT_EQ(rec.calls.size(), 1u);
}

TEST(AdNetworkTest, ADroppedAdStillDeliversItsAnswer) {
  AdNetwork network;
  Recorder rec;
  {
    // The only pointer the test holds ends with this block, before the answer is due. The recorder
    // is declared outside because the handler still writes to it.
    auto ad = network.createInterstitial("dropped");
    rec.attach(*ad);
    ad->loadAd(AdRequest{});
  }
  advance(network, 0.5);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"loaded dropped"});
}

TEST(AdNetworkTest, InitialisationCompletesOnTheQueueAfterItsLatency) {
  AdNetwork network;
  int completed = 0;
  // A ready answer adds 1 and any other adds 100, so a total of 1 proves a single call with the
  // right status.
  network.initialize([&](const InitializationStatus& s) { completed += s.ready ? 1 : 100; });
  EXPECT_FALSE(network.isInitialized());
  // 12 frames without an answer, then 3 more: initialisation completes after 0.2 s and by 0.25 s.
  advance(network, 0.2);
  EXPECT_EQ(completed, 0);
  advance(network, 0.05);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(network.isInitialized());
}

// ---- showing ----

class ShowingFixture : public ::testing::Test {
 protected:
  ShowingFixture() : network(settings()) {}
  // Static because it is called while the fixture's members are still being built. The
  // interstitial runs 3 s with a close button after 1 s. The rewarded ad can be closed from the
  // start, pays at 4 s and keeps its end card up until 5 s.
  static AdsSettings settings() {
    AdsSettings s;
    s.interstitialSeconds = 3;
    s.interstitialCloseDelaySeconds = 1;
    s.rewardedSeconds = 4;
    s.rewardedCloseDelaySeconds = 0;
    s.rewardedEndCardSeconds = 1;
    return s;
  }
  // Brings an ad to the loaded state and hands it back. The recorder is cleared at the end so that
  // the tests compare only what happens while showing, without the loaded entry.
  template <class Ad>
  std::shared_ptr<Ad> loaded(std::shared_ptr<Ad> ad) {
    rec.attach(*ad);
    ad->loadAd(AdRequest{});
    advance(network, 0.5);
    rec.calls.clear();
    return ad;
  }
  AdNetwork network;
  Recorder rec;
};

TEST_F(ShowingFixture, InterstitialCoversTheGameForItsLengthThenCloses) {
  auto ad = loaded(network.createInterstitial("i"));
  ASSERT_TRUE(ad->show());
  EXPECT_FALSE(ad->isLoaded()) << "the loaded state turns false once shown";
  auto showing = network.currentShowing();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->format, AdFormat::Interstitial);
  EXPECT_FALSE(showing->closeButtonVisible);
  EXPECT_FALSE(network.closeCurrent()) << "no close button yet";

  advance(network, 2.0);
  // Asked for again after the time has moved on, to see the present state of the button and the
  // remaining time.
  showing = network.currentShowing();
  ASSERT_TRUE(showing);
  EXPECT_TRUE(showing->closeButtonVisible);
  // 3 s less the 2 s shown. The tolerance takes up the rounding of 120 added frame times.
  EXPECT_NEAR(showing->remainingSeconds, 1.0, 1e-9);
  EXPECT_TRUE(rec.calls.empty());

  advance(network, 1.0);
  EXPECT_FALSE(network.currentShowing());
  EXPECT_EQ(rec.calls, std::vector<std::string>{"closed"});
  EXPECT_FALSE(ad->show()) << "a shown ad needs a new load";
}

TEST_F(ShowingFixture, ClosingAnInterstitialEarlyDeliversClosedOnTheNextUpdate) {
  auto ad = loaded(network.createInterstitial("i"));
  ad->show();
  // Exactly the close delay, the earliest time at which the button may be used.
  advance(network, 1.0);
  ASSERT_TRUE(network.closeCurrent());
  // The ad leaves the screen inside closeCurrent, while its call-back is only queued. Code that
  // waits for closed must therefore allow for one more update.
  EXPECT_FALSE(network.currentShowing());
  EXPECT_TRUE(rec.calls.empty()) << "call-backs wait for the main thread's update";
  network.update(kFrame);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"closed"});
}

TEST_F(ShowingFixture, RewardedWatchedToTheEndPaysThenClosesAfterItsEndCard) {
  auto ad = loaded(network.createRewarded("r"));
  ASSERT_TRUE(ad->show());
  // The reward comes at the end of the video, before the closing, so a handler for closed can rely
  // on it having been delivered.
  advance(network, 4.0);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"reward 10 coins"});
  auto showing = network.currentShowing();
  ASSERT_TRUE(showing) << "the end card is still up";
  EXPECT_TRUE(showing->rewardEarned);
  EXPECT_TRUE(showing->closeButtonVisible);
  advance(network, 1.0);
  EXPECT_FALSE(network.currentShowing());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"reward 10 coins", "closed"}));
}

TEST_F(ShowingFixture, RewardedClosedBeforeTheEndPaysNothing) {
  auto ad = loaded(network.createRewarded("r"));
  ad->show();
  // 234 of the 240 frames, so six frames short of the reward.
  advance(network, 3.9);
  auto showing = network.currentShowing();
  ASSERT_TRUE(showing);
  EXPECT_FALSE(showing->rewardEarned);
  ASSERT_TRUE(network.closeCurrent());
  // Runs past the 5 s the whole ad would have taken, so a reward paid late would be seen.
  advance(network, 5.0);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"closed"});
}

TEST_F(ShowingFixture, ShowRefusesAnUnloadedAdAndASecondFullScreenAd) {
  auto unloaded = network.createInterstitial("never loaded");
  EXPECT_FALSE(unloaded->show());
  EXPECT_FALSE(network.currentShowing());

  auto first = loaded(network.createInterstitial("first"));
  // Loaded before the first is shown, so the refusal is due to the busy screen and not to a
  // missing load.
  auto second = loaded(network.createRewarded("second"));
  ASSERT_TRUE(first->show());
  EXPECT_FALSE(second->show());
  EXPECT_TRUE(second->isLoaded()) << "a refused show keeps the ad";
  EXPECT_EQ(network.currentShowing()->adUnitId, "first");
}

TEST_F(ShowingFixture, ADroppedShownAdStillClosesAndReports) {
  {
    auto ad = loaded(network.createInterstitial("i"));
    // The pointer is dropped while the ad is on screen; the showing has to carry on without its
    // owner.
    ad->show();
  }
  advance(network, 3.0);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"closed"});
}

// ---- banners ----

TEST(BannerViewTest, ShownOnceLoadedUntilHiddenOrDropped) {
  AdNetwork network;
  // Both banners use the same unit id, so they must be told apart as objects and not by id.
  auto top = network.createBanner("b", AdSize::Banner(), AdPosition::Top);
  auto big = network.createBanner("b", AdSize::MediumRectangle(), AdPosition::Center);
  top->loadAd(AdRequest{});
  big->loadAd(AdRequest{});
  EXPECT_TRUE(network.visibleBanners().empty());
  advance(network, 0.5);
  auto visible = network.visibleBanners();
  ASSERT_EQ(visible.size(), 2u);
  // The list keeps the order in which the banners were created and loaded here.
  EXPECT_EQ(visible[0].size, (AdSize{320, 50}));
  EXPECT_EQ(visible[1].size, (AdSize{300, 250}));
  EXPECT_EQ(visible[1].position, AdPosition::Center);

  top->hide();
  EXPECT_EQ(network.visibleBanners().size(), 1u);
  top->show();
  EXPECT_EQ(network.visibleBanners().size(), 2u);
  // A banner disappears with its last owner, unlike a full-screen ad, which runs to its end after
  // being dropped. Whoever wants a banner to stay must keep the pointer.
  big.reset();
  EXPECT_EQ(network.visibleBanners().size(), 1u);
}

TEST(BannerViewTest, AFailedBannerIsNeverShown) {
  AdNetwork network(AdsSettings::forBehaviour(AdsBehaviour::NoFill));
  auto banner = network.createBanner("b", AdSize::Banner(), AdPosition::Bottom);
  Recorder rec;
  rec.attach(*banner);
  banner->loadAd(AdRequest{});
  advance(network, 0.5);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"failed"});
  EXPECT_TRUE(network.visibleBanners().empty());
}

TEST(AdTypesTest, TextForms) {
  EXPECT_EQ((LoadAdError{AdErrorCode::NoFill, "No ad to show."}.toString()), "Code 3 (no fill): No ad to show.");
  // Without an error there is no text at all, not a placeholder.
  EXPECT_EQ((AdFailedToLoadEventArgs{"u", std::nullopt}.toString()), "");
  EXPECT_EQ((Reward{"coins", 10}.toString()), "10 coins");
  // The amount can be a fraction; a whole one is written without decimals, as 10 shows above.
  EXPECT_EQ((Reward{"gems", 2.5}.toString()), "2.5 gems");
}

}  // namespace
}  // namespace engine

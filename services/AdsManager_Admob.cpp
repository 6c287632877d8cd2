/*
 * Requests interstitials, rewarded videos and two sizes of banner from the current ad network and
 * passes the closed and rewarded events on to the game. Start settles the ids, starts the network
 * and requests both full-screen ads. Each request makes a new ad object, hooks its handlers and
 * then loads it, replacing the one held before. The show methods play an ad that is loaded and
 * otherwise only request one; the handlers request again after a close, a reward or a limited
 * number of failures. One instance, kept across scene loads, serves them all.
 */
#include "services/AdsManager_Admob.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

ENGINE_REGISTER_COMPONENT(AdsManager_Admob)

engine::Ref<AdsManager_Admob> AdsManager_Admob::instance;

void AdsManager_Admob::reflect(engine::TypeBuilder<AdsManager_Admob>& t) {
  t.field("adType", &AdsManager_Admob::adType)
      .field("adPriority", &AdsManager_Admob::adPriority)
      .field("bannerPosition", &AdsManager_Admob::bannerPosition)
      .field("BigBannerPosition", &AdsManager_Admob::BigBannerPosition)
      .field("appID", &AdsManager_Admob::appID)
      .field("admobInterstitalId", &AdsManager_Admob::admobInterstitalId)
      .field("admobBannerId", &AdsManager_Admob::admobBannerId)
      .field("admobRewardedId", &AdsManager_Admob::admobRewardedId)
      .method("RequestAds", &AdsManager_Admob::RequestAds)
      .method("RequestAdmobInterstitial", &AdsManager_Admob::RequestAdmobInterstitial)
      .method("ShowAdmobInterstitial", &AdsManager_Admob::ShowAdmobInterstitial)
      .method("ShowInterstitialAds", &AdsManager_Admob::ShowInterstitialAds)
      .method("RequestAdmobRewardedVideo", &AdsManager_Admob::RequestAdmobRewardedVideo)
      .method("ShowRewardedVideo", &AdsManager_Admob::ShowRewardedVideo)
      .method("RequestAndShowAdmobBanner", &AdsManager_Admob::RequestAndShowAdmobBanner)
      .method("HideAdmobBanner", &AdsManager_Admob::HideAdmobBanner)
      .method("RequestAndShowAdmobBigBanner", &AdsManager_Admob::RequestAndShowAdmobBigBanner)
      .method("HideAdmobBigBanner", &AdsManager_Admob::HideAdmobBigBanner);
}

// Searches the scene when the held reference is not alive, so a caller that runs before Awake
// still finds the manager. The result is null when there is none, so callers have to check it.
AdsManager_Admob* AdsManager_Admob::Instance() {
  if (!instance.alive()) {
    instance = engine::GameObject::FindObjectOfType<AdsManager_Admob>();
    if (instance.alive()) engine::GameObject::DontDestroyOnLoad(instance->gameObject());
  }
  return instance.alive() ? instance.get() : nullptr;
}

// ---- life cycle ----

void AdsManager_Admob::Awake() {
  if (!instance.alive()) {
    instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // The first manager of the run serves every scene; a later copy removes itself.
    duplicate_ = true;
    engine::GameObject::Destroy(gameObject());
  }
}

void AdsManager_Admob::Start() {
  // A copy marked in Awake must not start the network or request ads a second time.
  if (duplicate_) return;
  // The ids have to be settled before the requests below, which read them as they create their
  // ads.
  SetIds();
  if (!initCallback_) initCallback_ = guarded(&AdsManager_Admob::HandleInitComplete);
  engine::AdNetwork::current().initialize(initCallback_);
  // The first requests go out at once, not after initialisation completes.
  RequestAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

// Only the TestAds type overwrites the four ids; with any other type they stay as they were set
// through the reflected fields.
void AdsManager_Admob::SetIds() {
  if (adType != AdType::TestAds) return;
  appID = kTestAppId;
  admobInterstitalId = kTestInterstitialId;
  admobBannerId = kTestBannerId;
  admobRewardedId = kTestRewardedId;
}

// Wraps a member handler in a function the network can keep. It captures an engine reference
// instead of a raw pointer and resolves it at each call, so an event that arrives when the manager
// can no longer be reached is dropped. Arg follows from the handler's signature, which lets one
// template serve every event type used here.
template <class Arg>
std::function<void(const Arg&)> AdsManager_Admob::guarded(void (AdsManager_Admob::*handler)(const Arg&)) {
  engine::Ref<AdsManager_Admob> self(this);
  return [self, handler](const Arg& arg) {
    if (AdsManager_Admob* manager = self.get()) (manager->*handler)(arg);
  };
}

// ---- requests ----

void AdsManager_Admob::RequestAds() {
  RequestAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

// Gives up the interstitial held before, whatever its state. The handlers are added before loadAd
// so that a result reported during that call is not missed.
void AdsManager_Admob::RequestAdmobInterstitial() {
  admobInterstitial = engine::AdNetwork::current().createInterstitial(admobInterstitalId);
  admobInterstitial->onAdLoaded.add(guarded(&AdsManager_Admob::HandleInterstitialLoaded));
  admobInterstitial->onAdFailedToLoad.add(guarded(&AdsManager_Admob::HandleInterstitialFailed));
  admobInterstitial->onAdClosed.add(guarded(&AdsManager_Admob::HandleInterstitialClosed));
  admobInterstitial->loadAd(engine::AdRequest{});
}

// Replaces the held video even if it is loaded or still loading, so a caller that wants to keep a
// load under way checks isLoading first, as IsRewardedVideoAvailable does.
void AdsManager_Admob::RequestAdmobRewardedVideo() {
  admobRewardBasedVideo = engine::AdNetwork::current().createRewarded(admobRewardedId);
  admobRewardBasedVideo->onAdLoaded.add(guarded(&AdsManager_Admob::HandleRewardedAdLoaded));
  admobRewardBasedVideo->onAdFailedToLoad.add(guarded(&AdsManager_Admob::HandleRewardedAdFailedToLoad));
  admobRewardBasedVideo->onUserEarnedReward.add(guarded(&AdsManager_Admob::HandleAdmobEarnedReward));
  admobRewardBasedVideo->onAdClosed.add(guarded(&AdsManager_Admob::HandleRewardedAdClosed));
  admobRewardBasedVideo->loadAd(engine::AdRequest{});
}

void AdsManager_Admob::RequestAndShowAdmobBanner() {
  admobBannerView = engine::AdNetwork::current().createBanner(admobBannerId, engine::AdSize::Banner(), bannerPosition);
  admobBannerView->onAdLoaded.add(guarded(&AdsManager_Admob::HandleBannerLoaded));
  admobBannerView->onAdFailedToLoad.add(guarded(&AdsManager_Admob::HandleBannerFailed));
  admobBannerView->loadAd(engine::AdRequest{});
}

// Shares the ad id and handlers of the standard banner. Size, position and the member that holds
// it differ, so both banners can exist at once.
void AdsManager_Admob::RequestAndShowAdmobBigBanner() {
  admobBannerViewBig =
      engine::AdNetwork::current().createBanner(admobBannerId, engine::AdSize::MediumRectangle(), BigBannerPosition);
  admobBannerViewBig->onAdLoaded.add(guarded(&AdsManager_Admob::HandleBannerLoaded));
  admobBannerViewBig->onAdFailedToLoad.add(guarded(&AdsManager_Admob::HandleBannerFailed));
  admobBannerViewBig->loadAd(engine::AdRequest{});
}

// The view is hidden but still held; RequestAndShowAdmobBanner makes a new one instead of showing
// this one again.
void AdsManager_Admob::HideAdmobBanner() {
  if (admobBannerView) admobBannerView->hide();
}

void AdsManager_Admob::HideAdmobBigBanner() {
  if (admobBannerViewBig) admobBannerViewBig->hide();
}

// ---- show and query ----

bool AdsManager_Admob::IsInterstitialLoaded() const { return admobInterstitial && admobInterstitial->isLoaded(); }

bool AdsManager_Admob::IsRewardedVideoLoaded() const {
  return admobRewardBasedVideo && admobRewardBasedVideo->isLoaded();
}

// An interstitial that is not ready is requested but not queued for showing: its loaded handler
// only logs, so it takes a later call to show it.
void AdsManager_Admob::ShowAdmobInterstitial() {
  if (IsInterstitialLoaded())
    admobInterstitial->show();
  else
    RequestAdmobInterstitial();
}

// Applies the priority check, which a direct call of ShowAdmobInterstitial does not. With another
// priority nothing is shown or requested.
void AdsManager_Admob::ShowInterstitialAds() {
  if (adPriority != AdPriority::Admob) return;
  ShowAdmobInterstitial();
}

// A query with a side effect: when it answers false it also makes sure a load has been asked for,
// so a caller that keeps asking gets true once a video has loaded.
bool AdsManager_Admob::IsRewardedVideoAvailable() {
  if (IsRewardedVideoLoaded()) return true;
  // A load under way is left to finish: a new request would drop it, and on a slow network a
  // player pressing the button now and then would never see the video.
  if (!admobRewardBasedVideo || !admobRewardBasedVideo->isLoading()) RequestAdmobRewardedVideo();
  return false;
}

void AdsManager_Admob::ShowRewardedVideo() {
  if (adPriority != AdPriority::Admob) return;
  // Checked before the interstitial is dismissed, so that one is closed only when there is a video
  // to take its place.
  if (IsRewardedVideoLoaded()) {
    // The player asked for this video from a screen an interstitial was shown over: the
    // interstitial gives way, or the press would show nothing while the reward stays unpaid.
    if (engine::AdNetwork::current().dismissInterstitial())
      engine::Log::info("Interstitial closed for the rewarded video asked for");
    admobRewardBasedVideo->show();
  } else {
    RequestAdmobRewardedVideo();
  }
}

// ---- network call-backs (always on the main thread) ----

void AdsManager_Admob::HandleInitComplete(const engine::InitializationStatus&) { engine::Log::info("Initialized"); }

void AdsManager_Admob::HandleInterstitialLoaded(const engine::AdEventArgs& args) {
  engine::Log::info("Interstitial Loaded " + args.toString());
}

void AdsManager_Admob::HandleInterstitialFailed(const engine::AdFailedToLoadEventArgs& args) {
  // The error may be null; the log line then ends without a reason.
  engine::Log::warning("Interstitial Failed to load: " + (args.error ? args.error->toString() : std::string()));
  // Three failure-driven retries per run (counter 0, 1, 2); never reset.
  if (interRecheckCounter <= 2) {
    // Once the counter stands at 3, a failure is only logged. RequestAds, a show call or a closed
    // interstitial can still start a new load, but its failure brings no retry.
    RequestAdmobInterstitial();
    interRecheckCounter++;
  }
}

void AdsManager_Admob::HandleInterstitialClosed(const engine::AdEventArgs&) {
  // Listeners run before the replacement is requested, so at that point the manager has not yet
  // asked for the next interstitial.
  onInterstitialClosedEvent.raise();
  engine::Log::info("Interstitial Closed event received.");
  RequestAdmobInterstitial();
}

void AdsManager_Admob::HandleRewardedAdLoaded(const engine::AdEventArgs& args) {
  engine::Log::info("HandleRewardedAdLoaded event received " + args.toString());
}

void AdsManager_Admob::HandleRewardedAdFailedToLoad(const engine::AdFailedToLoadEventArgs& args) {
  // No retry: the next availability query asks again.
  engine::Log::warning("Rewarded Failed To Load " + args.toString());
}

void AdsManager_Admob::HandleAdmobEarnedReward(const engine::Reward& reward) {
  // The event is raised without arguments and the reward's details go only to the log, so
  // listeners learn that a reward was earned but not its content.
  onRewardedVideoCompleteEvent.raise();
  RequestAdmobRewardedVideo();
  engine::Log::info("HandleAdmobEarnedReward event rewarded " + reward.toString());
}

void AdsManager_Admob::HandleRewardedAdClosed(const engine::AdEventArgs& args) {
  // Closed without a reward: stays unloaded until the next query or show asks again.
  engine::Log::info("HandleRewardedAdClosed event closed " + args.toString());
}

void AdsManager_Admob::HandleBannerLoaded(const engine::AdEventArgs& args) {
  engine::Log::info("Banner Loaded: " + args.toString());
}

void AdsManager_Admob::HandleBannerFailed(const engine::AdFailedToLoadEventArgs& args) {
  engine::Log::warning("Banner Failed to load: " + (args.error ? args.error->toString() : std::string()));
  // Either size retries with the standard banner, on the shared counter.
  if (bannerRecheckCounter <= 2) {
    // A failed big banner therefore leads to a standard one at bannerPosition. With the shared
    // counter, two standard failures and one big failure use up all three retries, and the next
    // failure of either size is only logged.
    RequestAndShowAdmobBanner();
    bannerRecheckCounter++;
  }
}

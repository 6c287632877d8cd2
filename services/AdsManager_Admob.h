#pragma once
// The ad manager: lives for the whole run, initialises the ad network, keeps one interstitial,
// one rewarded video and up to two banners loaded, retries failed interstitial and banner loads
// a few times, and turns the network's interstitial-closed and reward-earned call-backs into
// two events that screens listen to. Screens reach it through the static `instance`.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class InterstitialAd;
class RewardedAd;
class BannerView;
class AdNetwork;
}  // namespace engine

/// Which ad units to use: the ad network's published test units, or those set in the scene.
enum class AdType { TestAds = 0, LiveAds = 1 };
/// The network that serves full-screen ads; only Admob is integrated.
enum class AdPriority { Admob = 0, OtherNetwork = 1 };

/// Listener types of the two events: no arguments, no result.
using actionRewardedCompleted = void();
using actionInterstitialClosed = void();

class AdsManager_Admob : public engine::Component {
  ENGINE_COMPONENT(AdsManager_Admob, engine::Component)
 public:
  // The ad network's published sample units, written over the ids with TestAds.
  static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
  static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

  /// Raised once each time the player has earned a rewarded video's reward.
  engine::Event<> onRewardedVideoCompleteEvent;
  /// Raised once each time an interstitial has been closed.
  engine::Event<> onInterstitialClosedEvent;

  /// The one live manager; reads as absent once it is destroyed.
  static engine::Ref<AdsManager_Admob> instance;

  AdType adType = AdType::TestAds;
  AdPriority adPriority = AdPriority::Admob;
  engine::AdPosition bannerPosition = engine::AdPosition::Top;
  engine::AdPosition BigBannerPosition = engine::AdPosition::Top;
  std::string appID;  // kept for the scene; no operation passes it to the network
  std::string admobInterstitalId;
  std::string admobBannerId;  // both banner sizes
  std::string admobRewardedId;

  // The current ad objects. A new request replaces the object; the old one is just dropped.
  std::shared_ptr<engine::InterstitialAd> admobInterstitial;
  std::shared_ptr<engine::BannerView> admobBannerView;
  std::shared_ptr<engine::BannerView> admobBannerViewBig;
  std::shared_ptr<engine::RewardedAd> admobRewardBasedVideo;

  int bannerRecheckCounter = 0;  // banner load failures retried in this run
  int interRecheckCounter = 0;   // interstitial load failures retried in this run

  /// `instance`, or else any manager in the loaded scenes (which is then kept across scene
  /// loads); null when there is none.
  static AdsManager_Admob* Instance();

  void RequestAds();
  void RequestAdmobInterstitial();
  /// Shows the interstitial if loaded, else requests a new one.
  void ShowAdmobInterstitial();
  bool IsInterstitialLoaded() const;
  /// As ShowAdmobInterstitial, but only when Admob serves full-screen ads.
  void ShowInterstitialAds();
  void RequestAdmobRewardedVideo();
  bool IsRewardedVideoLoaded() const;
  /// True when the rewarded video is loaded; otherwise starts a new request and returns false.
  bool IsRewardedVideoAvailable();
  /// Only when Admob serves full-screen ads: shows the rewarded video if loaded (an interstitial
  /// still up is closed first), else requests one.
  void ShowRewardedVideo();
  void RequestAndShowAdmobBanner();
  void HideAdmobBanner();
  void RequestAndShowAdmobBigBanner();
  void HideAdmobBigBanner();

  void Awake() override;
  void Start() override;

  static void reflect(engine::TypeBuilder<AdsManager_Admob>& t);

 private:
  void SetIds();
  void HandleInitComplete(const engine::InitializationStatus& status);
  void HandleInterstitialLoaded(const engine::AdEventArgs& args);
  void HandleInterstitialFailed(const engine::AdFailedToLoadEventArgs& args);
  void HandleInterstitialClosed(const engine::AdEventArgs& args);
  void HandleRewardedAdLoaded(const engine::AdEventArgs& args);
  void HandleRewardedAdFailedToLoad(const engine::AdFailedToLoadEventArgs& args);
  void HandleAdmobEarnedReward(const engine::Reward& reward);
  void HandleRewardedAdClosed(const engine::AdEventArgs& args);
  void HandleBannerLoaded(const engine::AdEventArgs& args);
  void HandleBannerFailed(const engine::AdFailedToLoadEventArgs& args);
  /// Wraps a handler so that it runs only while this manager is alive.
  template <class Arg>
  std::function<void(const Arg&)> guarded(void (AdsManager_Admob::*handler)(const Arg&));

  std::function<void(const engine::InitializationStatus&)> initCallback_;  // made once, reused
  bool duplicate_ = false;
};

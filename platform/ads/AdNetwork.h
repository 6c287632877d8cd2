#pragma once
// The ad network the game talks to, an engine system. It has no server: each load is answered
// after the set latency with the set outcome (see AdsSettings). Every call-back is queued and
// delivered from update(), which the engine runs at the start of each frame on the main thread
// with the real (unscaled) frame time; tests may also call it directly with fixed deltas.
//
// A shown full-screen ad covers the game until it has run its length or the player closes it;
// the window draws it from currentShowing(). A rewarded ad pays its reward only when watched to
// the end; its end card then stays briefly before it closes by itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdsSettings.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class InterstitialAd;
class RewardedAd;
class BannerView;
struct AdNetworkState;

/// The full-screen ad currently covering the game.
struct ShowingAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  double lengthSeconds = 0;     // the video or page itself (a rewarded end card comes after it)
  double elapsedSeconds = 0;
  double remainingSeconds = 0;  // until it closes by itself
  bool closeButtonVisible = false;
  bool rewardEarned = false;    // a rewarded ad watched to the end, now on its end card
};

/// A banner the window draws.
struct VisibleBanner {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
};

class AdNetwork final : public EngineSystem {
 public:
  explicit AdNetwork(AdsSettings settings = {});
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// The running engine's network; when the app added none, a default one (fill) is added.
  static AdNetwork& current();

  const AdsSettings& settings() const;
  /// New settings apply to loads started from now on; loads under way keep their outcome.
  void setSettings(const AdsSettings& settings);

  /// Initialises the network; `onComplete` runs on the main thread after the set latency.
  void initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool isInitialized() const;

  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
  std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId);
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position);

  /// Advances loads and the showing ad by `realDeltaSeconds`, then delivers the queued
  /// call-backs. Call-backs queued while delivering wait for the next update.
  void update(double realDeltaSeconds);
  void beginFrame(float unscaledDelta) override { update(unscaledDelta); }

  /// The full-screen ad covering the game, if any.
  std::optional<ShowingAd> currentShowing() const;
  /// The player pressed the close button. Returns false (nothing happens) when no ad is up or
  /// its close button is not shown yet. Closing a rewarded ad before its end gives no reward.
  bool closeCurrent();
  /// Ends a showing interstitial at once, close button or not, as if the player had closed it
  /// (its closed call-back follows). Returns false when no interstitial is up.
  bool dismissInterstitial();
  /// Banners that are loaded and not hidden, in creation order.
  std::vector<VisibleBanner> visibleBanners() const;

  size_t pendingLoads() const;
  size_t queuedCallbacks() const;

 private:
  void endShowing();

  std::shared_ptr<AdNetworkState> state_;
};

}  // namespace engine

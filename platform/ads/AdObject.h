#pragma once
// The base of every ad object (interstitial, rewarded, banner): an ad unit id and one load at a
// time, answered by the ad network after its latency. Ad objects are shared: the network keeps
// the ones it is still loading or showing, so their call-backs arrive even after the game has
// dropped its own reference.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace engine {

class AdNetwork;
struct AdNetworkState;

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }
  AdFormat format() const { return format_; }
  bool isLoading() const { return loading_; }
  /// True once a load has filled (for full-screen ads: until the ad is shown).
  bool isLoaded() const { return loaded_; }

  AdCallback<AdEventArgs> onAdLoaded;
  AdCallback<AdFailedToLoadEventArgs> onAdFailedToLoad;

  /// Starts a load that the network answers after its latency with its set outcome. A second
  /// load while one is under way is refused with a warning on the platform log.
  void loadAd(const AdRequest& request);

 protected:
  AdObject(std::weak_ptr<AdNetworkState> network, std::string adUnitId, AdFormat format)
      : network_(std::move(network)), adUnitId_(std::move(adUnitId)), format_(format) {}

  /// Called by the network when the load has its answer: no error means filled. Queues the
  /// matching call-back for the main thread.
  void finishLoad(const std::optional<LoadAdError>& error);
  /// Queues `call` for delivery on the main thread, keeping this object alive until then.
  void post(std::function<void()> call);

  std::weak_ptr<AdNetworkState> network_;
  bool loading_ = false;
  bool loaded_ = false;

 private:
  friend class AdNetwork;
  std::string adUnitId_;
  AdFormat format_;
};

}  // namespace engine

#pragma once
// Inside the ad network: what it is loading, showing and waiting to deliver. Shared with the
// ad objects through weak pointers, so an ad that outlives its network simply stops working.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <optional>
#include <vector>

#include "platform/ads/AdObject.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"

namespace engine {

struct AdNetworkState {
  AdsSettings settings;

  struct PendingInit {
    double remaining = 0;
    std::function<void(const InitializationStatus&)> onComplete;
  };
  std::vector<PendingInit> inits;
  bool initialized = false;

  struct PendingLoad {
    std::shared_ptr<AdObject> ad;
    double remaining = 0;
    std::optional<LoadAdError> outcome;  // decided when the load starts; none means filled
  };
  std::vector<PendingLoad> loads;

  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    double elapsed = 0;
    bool rewardEarned = false;
  };
  std::optional<Showing> showing;

  std::vector<std::weak_ptr<BannerView>> banners;

  /// Call-backs waiting for the main thread. Posting may come from any thread; delivery is
  /// always from update() on the main thread.
  void post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(std::move(call));
  }
  std::vector<std::function<void()>> takeQueue() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return std::exchange(queue, {});
  }
  size_t queued() const {
    std::lock_guard<std::mutex> lock(queueMutex);
    return queue.size();
  }

 private:
  mutable std::mutex queueMutex;
  std::vector<std::function<void()>> queue;
};

}  // namespace engine

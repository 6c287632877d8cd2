/*
 * Carries one load from request to answer. loadAd puts the ad and its already decided outcome on
 * the network's list, finishLoad later settles the flags, and post queues the call-back. Once the
 * network is gone, loadAd warns and post drops the call.
 */
#include "platform/ads/AdObject.h"

#include "platform/ads/AdNetworkState.h"
#include "platform/io/Log.h"

namespace engine {

void AdObject::loadAd(const AdRequest& /*request*/) {
  auto network = network_.lock();
  if (!network) {
    Log::warning(std::string("Ads: ") + adFormatName(format_) + " ad " + adUnitId_ + " cannot load: the ad network is gone");
    return;
  }
  if (loading_) {
    Log::warning(std::string("Ads: ") + adFormatName(format_) + " ad " + adUnitId_ + " is already loading");
    return;
  }
  loading_ = true;
  AdNetworkState::PendingLoad load;
  load.ad = shared_from_this();
  load.remaining = network->settings.latencyForLoad();
  // Fill and Slow leave the outcome empty, which means filled; they differ only in the latency
  // taken above, 0.5 s against 8 s by default.
  switch (network->settings.behaviour) {
    case AdsBehaviour::Fill:
    case AdsBehaviour::Slow: break;
    case AdsBehaviour::NoFill: load.outcome = LoadAdError{AdErrorCode::NoFill, "No ad to show."}; break;
    case AdsBehaviour::Error: load.outcome = LoadAdError{AdErrorCode::InternalError, "Internal error."}; break;
  }
  network->loads.push_back(std::move(load));
}

void AdObject::post(std::function<void()> call) {
  auto network = network_.lock();
  if (!network) return;
  // The wrapper holds this object, so a dropped ad still delivers what it owes.
  network->post([self = shared_from_this(), call = std::move(call)] { call(); });
}

void AdObject::finishLoad(const std::optional<LoadAdError>& error) {
  // Cleared before the call-back is queued, so a handler may start the next load.
  loading_ = false;
  if (error) {
    AdFailedToLoadEventArgs args{adUnitId(), error};
    post([this, args] { onAdFailedToLoad.raise(args); });
  } else {
    loaded_ = true;
    AdEventArgs args{adUnitId()};
    post([this, args] { onAdLoaded.raise(args); });
  }
}

}  // namespace engine

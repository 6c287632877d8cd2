/*
 * Claims the network's single full-screen slot for a loaded ad, using up its load, and later
 * queues the closed call-back through post().
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdNetworkState.h"
#include "platform/io/Log.h"

namespace engine {

bool FullScreenAd::show() {
  auto network = network_.lock();
  std::string what = std::string("Ads: ") + adFormatName(format()) + " ad " + adUnitId();
  if (!network) {
    Log::warning(what + " cannot show: the ad network is gone");
    return false;
  }
  if (!loaded_) {
    Log::warning(what + " was shown before it loaded");
    return false;
  }
  if (network->showing) {
    Log::warning(what + " cannot show: another full-screen ad is up");
    return false;
  }
  // The load is given up only after every refusal, so a call refused because another ad is up
  // leaves this one loaded.
  loaded_ = false;
  AdNetworkState::Showing showing;
  showing.ad = std::static_pointer_cast<FullScreenAd>(shared_from_this());
  network->showing = std::move(showing);
  return true;
}

void FullScreenAd::finishShow() {
  AdEventArgs args{adUnitId()};
  post([this, args] { onAdClosed.raise(args); });
}

}  // namespace engine

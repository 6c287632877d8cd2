#pragma once
// A full-screen ad shown between steps of play.
#include "platform/ads/FullScreenAd.h"

namespace engine {

class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(std::weak_ptr<AdNetworkState> network, std::string adUnitId)
      : FullScreenAd(std::move(network), std::move(adUnitId), AdFormat::Interstitial) {}
};

}  // namespace engine

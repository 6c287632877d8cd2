#pragma once
// A full-screen video the player chooses to watch; it pays its reward only when watched to the
// end. The reward call-back comes before the closed call-back.
#include "platform/ads/FullScreenAd.h"

namespace engine {

class RewardedAd final : public FullScreenAd {
 public:
  RewardedAd(std::weak_ptr<AdNetworkState> network, std::string adUnitId)
      : FullScreenAd(std::move(network), std::move(adUnitId), AdFormat::Rewarded) {}

  AdCallback<Reward> onUserEarnedReward;

 private:
  void earnReward() override;
};

}  // namespace engine

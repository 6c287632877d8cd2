/*
 * Reads the reward from the network's settings when it is earned and posts it; without a network
 * nothing is raised.
 */
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdNetworkState.h"

namespace engine {

void RewardedAd::earnReward() {
  auto network = network_.lock();
  if (!network) return;
  Reward reward{network->settings.rewardType, network->settings.rewardAmount};
  post([this, reward] { onUserEarnedReward.raise(reward); });
}

}  // namespace engine

#pragma once
// What interstitial and rewarded ads share: loaded, failed-to-load and closed call-backs, a
// loaded state that turns false as soon as the ad is shown, and showing over the whole game.
#include "platform/ads/AdObject.h"

namespace engine {

class FullScreenAd : public AdObject {
 public:
  /// Covers the game with the ad. Returns false, showing nothing, when the ad is not loaded,
  /// another full-screen ad is already up or the network is gone.
  bool show();

  AdCallback<AdEventArgs> onAdClosed;

 protected:
  using AdObject::AdObject;
  /// Called by the network when the ad has left the screen.
  void finishShow();
  /// Called by the network when a rewarded ad has run its full length.
  virtual void earnReward() {}

 private:
  friend class AdNetwork;
};

}  // namespace engine

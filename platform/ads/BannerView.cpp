/*
 * Settles a banner's load: the loading mark is cleared, a fill sets the loaded mark, and the
 * matching call-back is queued.
 */
#include "platform/ads/BannerView.h"

namespace engine {

void BannerView::finishLoad(const std::optional<LoadAdError>& error) {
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

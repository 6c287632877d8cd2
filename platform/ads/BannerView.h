#pragma once
// A banner at a fixed place on the screen. It is displayed as soon as its load fills, unless
// hidden; hiding and showing again need no new load.
#include "platform/ads/AdObject.h"

namespace engine {

class BannerView final : public AdObject {
 public:
  BannerView(std::weak_ptr<AdNetworkState> network, std::string adUnitId, AdSize size, AdPosition position)
      : AdObject(std::move(network), std::move(adUnitId), AdFormat::Banner), size_(size), position_(position) {}

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  /// Loaded and not hidden: the window draws it.
  bool isVisible() const { return loaded_ && !hidden_; }
  void hide() { hidden_ = true; }
  void show() { hidden_ = false; }


 private:

  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};

}  // namespace engine

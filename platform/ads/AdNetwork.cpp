/*
 * Runs ads on a clock fed by update: timers for initialisations, loads and the ad on screen count
 * frame time, and what falls due becomes queued call-backs. The queue is delivered last in the
 * same update, so a load's answer reaches the game in the frame it falls due. All of this lives in
 * one AdNetworkState, which is also handed to the ad objects created here and through which they
 * register their loads.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <exception>

#include "platform/ads/AdNetworkState.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"

namespace engine {

namespace {
// Latencies are sums of frame times; a load answers once what is left is below this.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

AdNetwork::AdNetwork(AdsSettings settings) : state_(std::make_shared<AdNetworkState>()) {
  state_->settings = std::move(settings);
}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::current() {
  Engine& engine = Engine::current();
  if (AdNetwork* network = engine.system<AdNetwork>()) return *network;
  Log::info("Ads: no ad network was set up; using the default (fill)");
  return *engine.addSystem(std::make_unique<AdNetwork>());
}

const AdsSettings& AdNetwork::settings() const { return state_->settings; }
// Loads copied their latency and outcome when they started, but the lengths and close delays of an
// ad on screen are read afresh, so a change reaches it at once.
void AdNetwork::setSettings(const AdsSettings& settings) { state_->settings = settings; }

void AdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
  state_->inits.push_back({state_->settings.initLatencySeconds, std::move(onComplete)});
}

bool AdNetwork::isInitialized() const { return state_->initialized; }

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(const std::string& adUnitId) {
  return std::make_shared<InterstitialAd>(state_, adUnitId);
}

std::shared_ptr<RewardedAd> AdNetwork::createRewarded(const std::string& adUnitId) {
  return std::make_shared<RewardedAd>(state_, adUnitId);
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<BannerView>(state_, adUnitId, size, position);
  auto& banners = state_->banners;
  // The list holds banners weakly, so the entries of dropped banners are swept out here, keeping
  // the rest in creation order.
  banners.erase(std::remove_if(banners.begin(), banners.end(), [](auto& w) { return w.expired(); }), banners.end());
  banners.push_back(banner);
  return banner;
}

void AdNetwork::update(double realDeltaSeconds) {
  AdNetworkState& s = *state_;
  // A negative delta counts as zero, so no timer runs backwards.
  const double dt = std::max(0.0, realDeltaSeconds);

  // Initialisation.
  for (auto& init : s.inits) init.remaining -= dt;
  // Erasing moves the next entry into slot i, so i advances only past entries that stay.
  for (size_t i = 0; i < s.inits.size();) {
    if (s.inits[i].remaining > kTimeEpsilon) {
      ++i;
      continue;
    }
    s.initialized = true;
    auto onComplete = std::move(s.inits[i].onComplete);
    s.inits.erase(s.inits.begin() + static_cast<std::ptrdiff_t>(i));
    if (onComplete) {
      InitializationStatus status{true, "Ad network ready"};
      s.post([onComplete = std::move(onComplete), status] { onComplete(status); });
    }
  }

  // Loads, answered in the order they were started.
  std::vector<AdNetworkState::PendingLoad> answered;
  for (auto& load : s.loads) load.remaining -= dt;
  for (size_t i = 0; i < s.loads.size();) {
    if (s.loads[i].remaining > kTimeEpsilon) {
      ++i;
      continue;
    }
    answered.push_back(std::move(s.loads[i]));
    s.loads.erase(s.loads.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Run after the scan, once the due entries have left s.loads, so answering an ad cannot upset
  // the indices above.
  for (auto& load : answered) load.ad->finishLoad(load.outcome);

  // The showing ad.
  if (s.showing) {
    // This reference dies when endShowing empties s.showing, so nothing may read it after that
    // call.
    auto& showing = *s.showing;
    showing.elapsed += dt;
    if (showing.ad->format() == AdFormat::Rewarded) {
      // With the default settings the reward falls at 10 s and the close at 11 s. One long frame
      // can pass both, and the reward still comes first.
      if (!showing.rewardEarned && showing.elapsed + kTimeEpsilon >= s.settings.rewardedSeconds) {
        showing.rewardEarned = true;
        showing.ad->earnReward();
      }
      if (showing.elapsed + kTimeEpsilon >= s.settings.rewardedSeconds + s.settings.rewardedEndCardSeconds) endShowing();
    } else if (showing.elapsed + kTimeEpsilon >= s.settings.interstitialSeconds) {
      endShowing();
    }
  }

  // A failing call-back must not take the others, or the frame, with it.
  for (auto& call : s.takeQueue()) {
    try {
      // takeQueue has already emptied the queue and released its lock, so a call-back may post
      // again without blocking itself.
      call();
    } catch (const std::exception& e) {
      Log::error(std::string("Ads: a call-back failed: ") + e.what());
    }
  }
}

void AdNetwork::endShowing() {
  // The ad is moved out first so that it outlives the reset, and the slot is already free when
  // finishShow runs. Callers must have checked that an ad is showing.
  auto ad = std::move(state_->showing->ad);
  state_->showing.reset();
  ad->finishShow();
}

std::optional<ShowingAd> AdNetwork::currentShowing() const {
  const AdNetworkState& s = *state_;
  if (!s.showing) return std::nullopt;
  const auto& showing = *s.showing;
  ShowingAd out;
  out.format = showing.ad->format();
  out.adUnitId = showing.ad->adUnitId();
  out.elapsedSeconds = showing.elapsed;
  out.rewardEarned = showing.rewardEarned;
  if (out.format == AdFormat::Rewarded) {
    out.lengthSeconds = s.settings.rewardedSeconds;
    // With the defaults, 4 s into a rewarded ad this gives 10 + 1 - 4 = 7 s.
    out.remainingSeconds = s.settings.rewardedSeconds + s.settings.rewardedEndCardSeconds - showing.elapsed;
    out.closeButtonVisible = showing.rewardEarned || showing.elapsed + kTimeEpsilon >= s.settings.rewardedCloseDelaySeconds;
  } else {
    out.lengthSeconds = s.settings.interstitialSeconds;
    out.remainingSeconds = s.settings.interstitialSeconds - showing.elapsed;
    out.closeButtonVisible = showing.elapsed + kTimeEpsilon >= s.settings.interstitialCloseDelaySeconds;
  }
  // Settings shortened while an ad is up can put its end in the past until the next update closes
  // it.
  out.remainingSeconds = std::max(0.0, out.remainingSeconds);
  return out;
}

bool AdNetwork::closeCurrent() {
  auto showing = currentShowing();
  if (!showing || !showing->closeButtonVisible) return false;
  endShowing();
  return true;
}

bool AdNetwork::dismissInterstitial() {
  auto showing = currentShowing();
  if (!showing || showing->format != AdFormat::Interstitial) return false;
  endShowing();
  return true;
}

std::vector<VisibleBanner> AdNetwork::visibleBanners() const {
  std::vector<VisibleBanner> out;
  // Dropped banners can linger in the list until the next createBanner, so each entry is locked
  // before use.
  for (auto& weak : state_->banners)
    if (auto banner = weak.lock(); banner && banner->isVisible())
      out.push_back({banner->adUnitId(), banner->size(), banner->position()});
  return out;
}

size_t AdNetwork::pendingLoads() const { return state_->loads.size(); }
size_t AdNetwork::queuedCallbacks() const { return state_->queued(); }

}  // namespace engine

#pragma once
// How the local ad network behaves. There is no ad server on this machine: the network answers
// every load itself, after a set latency and with a set outcome, so that players and tests can
// reach each path of the game's ad code. The app chooses the behaviour with `--ads`.
#include <string>

namespace engine {

enum class AdsBehaviour {
  Fill,    // every load succeeds after a short latency (the default)
  NoFill,  // every load fails with "no fill" after a short latency
  Error,   // every load fails with an internal error after a short latency
  Slow,    // every load succeeds, but only after a long latency
};

/// "fill", "nofill", "error" or "slow"; throws std::invalid_argument naming `--ads` otherwise.
AdsBehaviour parseAdsBehaviour(const std::string& name);
const char* adsBehaviourName(AdsBehaviour behaviour);

struct AdsSettings {
  AdsBehaviour behaviour = AdsBehaviour::Fill;
  double loadLatencySeconds = 0.5;        // real time until a load answers (fill, nofill, error)
  double slowLoadLatencySeconds = 8.0;    // real time until a load answers under Slow
  double initLatencySeconds = 0.25;       // real time until initialisation completes
  double interstitialSeconds = 5.0;       // length of an interstitial
  double interstitialCloseDelaySeconds = 1.0;  // the close button appears this long after the start
  double rewardedSeconds = 10.0;          // a rewarded ad pays out only when watched this long
  double rewardedCloseDelaySeconds = 0.0; // closing before the end gives up the reward
  double rewardedEndCardSeconds = 1.0;    // after the reward, the end card stays this long
  std::string rewardType = "coins";
  double rewardAmount = 10;

  /// Latency of a load under the current behaviour.
  double latencyForLoad() const {
    return behaviour == AdsBehaviour::Slow ? slowLoadLatencySeconds : loadLatencySeconds;
  }
  /// Settings for `behaviour` with the default latencies.
  static AdsSettings forBehaviour(AdsBehaviour behaviour) {
    AdsSettings s;
    s.behaviour = behaviour;
    return s;
  }
};

}  // namespace engine

/*
 * Translates between the ad behaviours and their command-line names; both functions must list the
 * same words for a name to survive the round trip.
 */
#include "platform/ads/AdsSettings.h"

#include <stdexcept>

namespace engine {

AdsBehaviour parseAdsBehaviour(const std::string& name) {
  if (name == "fill") return AdsBehaviour::Fill;
  if (name == "nofill") return AdsBehaviour::NoFill;
  if (name == "error") return AdsBehaviour::Error;
  if (name == "slow") return AdsBehaviour::Slow;
  // The match is exact, so an empty or capitalised name ends here too.
  throw std::invalid_argument("--ads: unknown behaviour '" + name + "' (expected fill, nofill, error or slow)");
}

const char* adsBehaviourName(AdsBehaviour behaviour) {
  switch (behaviour) {
    case AdsBehaviour::Fill: return "fill";
    case AdsBehaviour::NoFill: return "nofill";
    case AdsBehaviour::Error: return "error";
    case AdsBehaviour::Slow: return "slow";
  }
  return "unknown";
}

}  // namespace engine

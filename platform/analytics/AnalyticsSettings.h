#pragma once
// How the local analytics service behaves. There is no analytics server on this machine: the
// service keeps what the game reports in a file that a person can read, one JSON object per
// line. The app sets the dependency check's result with `--analytics available|unavailable`.
#include <string>

#include "platform/analytics/DependencyStatus.h"

namespace engine {

struct AnalyticsSettings {
  std::string dataFolder;                       // empty: the persistent data folder
  std::string fileName = "analytics.jsonl";     // the events file inside that folder
  DependencyStatus dependencyResult = DependencyStatus::Available;  // what the check reports
  double checkLatencySeconds = 0.2;             // real time until the check's result arrives
};

}  // namespace engine

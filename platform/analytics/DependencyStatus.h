#pragma once
// Result of the analytics service's dependency check: 0 means it can run, any other value
// says why it cannot.
#include <string>

namespace engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,        // switched off on this device
  UnavailableMissing = 2,         // a component it needs is not installed
  UnavailableUpdateRequired = 3,  // a component it needs is too old
  UnavailableOther = 7,           // unavailable for another reason
};

const char* dependencyStatusName(DependencyStatus status);
/// "available" or "unavailable" (UnavailableOther), as the `--analytics` option gives them;
/// throws std::invalid_argument naming `--analytics` otherwise.
DependencyStatus parseDependencyResult(const std::string& name);

}  // namespace engine

/*
 * Gives each dependency status a printable name and turns the two option words into statuses; the
 * two sets of words differ, so a printed name does not parse back.
 */
#include "platform/analytics/DependencyStatus.h"

#include <stdexcept>

namespace engine {

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a number outside the enumerators, such as 5 cast to the type.
  return "Unknown";
}

DependencyStatus parseDependencyResult(const std::string& name) {
  // Matching is exact and case-sensitive: "Available" is rejected.
  if (name == "available") return DependencyStatus::Available;
  if (name == "unavailable") return DependencyStatus::UnavailableOther;
  throw std::invalid_argument("--analytics: unknown result '" + name + "' (expected available or unavailable)");
}

}  // namespace engine

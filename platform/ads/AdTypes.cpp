/*
 * Turns ad formats, load errors and rewards into readable text.
 */
#include "platform/ads/AdTypes.h"

#include <cmath>
#include <sstream>

namespace engine {

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  // Reached only by a value outside the enum, since the switch covers each named format.
  return "unknown";
}

namespace {
const char* codeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::InternalError: return "internal error";
    case AdErrorCode::InvalidRequest: return "invalid request";
    case AdErrorCode::NetworkError: return "network error";
    case AdErrorCode::NoFill: return "no fill";
  }
  return "unknown";
}
}  // namespace

std::string LoadAdError::toString() const {
  std::ostringstream out;
  out << "Code " << static_cast<int>(code) << " (" << codeName(code) << "): " << message;
  return out.str();
}

std::string Reward::toString() const {
  // A stream prints doubles with six significant digits by default, so 1000000 would read 1e+06;
  // the integer cast gives 1000000, while 2.5 stays 2.5.
  std::ostringstream out;
  // Whole amounts read as integers ("10 coins"), fractions as they are.
  if (amount == std::floor(amount)) out << static_cast<long long>(amount);
  else out << amount;
  out << ' ' << type;
  return out.str();
}

}  // namespace engine

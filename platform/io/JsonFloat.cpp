#include "platform/io/JsonFloat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

double jsonNumberForFloat(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

bool floatFromJsonNumber(double number, float& out) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between FLT_MAX and the next power of two: from there on a float rounds to infinity.
  const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  const double magnitude = std::fabs(number);
  if (!(magnitude < overflow)) return false;
  // Converting a double beyond FLT_MAX to float is undefined, so the last half step is done here.
  out = magnitude > kMax ? static_cast<float>(std::copysign(kMax, number)) : static_cast<float>(number);
  return true;
}

}  // namespace engine

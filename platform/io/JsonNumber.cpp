/*
 * Converts JSON values to float and int with type and range checks. The readJson functions return
 * an empty string on success, or a reason with `out` left unchanged; the FromJson functions wrap
 * them and throw that reason as a runtime_error.
 */
#include "platform/io/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/io/JsonFloat.h"

namespace engine {

std::string describeJson(const nlohmann::json& j) {
  if (j.is_array()) return "an array of " + std::to_string(j.size());
  if (j.is_object()) return "an object";
  // With `replace`, invalid UTF-8 does not make dump throw. Longer text is then cut to 37 bytes
  // plus three dots, 40 in all.
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string readJsonFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return "expected a number, got " + describeJson(j);
  if (!floatFromJsonNumber(j.get<double>(), out)) return describeJson(j) + " is out of the float range";
  return {};
}

std::string readJsonInt(const nlohmann::json& j, int& out) {
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  bool fits = false;
  int64_t whole = 0;
  // Must come before the is_number_integer test, which also accepts unsigned values: read as
  // int64_t, 18446744073709551615 would become -1 and pass.
  if (j.is_number_unsigned()) {
    fits = j.get<uint64_t>() <= static_cast<uint64_t>(kMax);
    whole = fits ? static_cast<int64_t>(j.get<uint64_t>()) : 0;
  } else if (j.is_number_integer()) {
    whole = j.get<int64_t>();
    fits = whole >= kMin && whole <= kMax;
  } else if (j.is_number_float()) {
    // A whole number written with a fraction or an exponent ("2.0", "1e3"); the range is checked
    // on the double, since converting one beyond it is undefined.
    const double d = j.get<double>();
    // NaN differs from itself and is refused here; infinity equals its floor and fails the range
    // check instead.
    if (d != std::floor(d)) return "expected a whole number, got " + describeJson(j);
    fits = d >= static_cast<double>(kMin) && d <= static_cast<double>(kMax);
    whole = fits ? static_cast<int64_t>(d) : 0;
  } else {
    return "expected a whole number, got " + describeJson(j);
  }
  if (!fits) return describeJson(j) + " is out of the int range";
  out = static_cast<int>(whole);
  return {};
}

float floatFromJson(const nlohmann::json& j) {
  float out = 0;
  if (std::string why = readJsonFloat(j, out); !why.empty()) throw std::runtime_error(why);
  return out;
}

int intFromJson(const nlohmann::json& j) {
  int out = 0;
  if (std::string why = readJsonInt(j, out); !why.empty()) throw std::runtime_error(why);
  return out;
}

}  // namespace engine

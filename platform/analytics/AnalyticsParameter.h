#pragma once
// One named value sent with an analytics event: a whole number, a real number or a text.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

struct AnalyticsParameter {
  using Value = std::variant<int64_t, double, std::string>;

  std::string name;
  Value value;

  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, long long v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}

  bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace engine

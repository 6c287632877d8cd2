/*
 * Converts a JSON array of three or four numbers to a Color and throws on any other shape.
 */
#include "platform/core/JsonColor.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/io/JsonNumber.h"

namespace engine {

Color colorFromJson(const nlohmann::json& j) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a], not " + describeJson(j));
  // Three components leave the last entry untouched, so [0.5, 0, 0] gives (0.5, 0, 0, 1).
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i)
    if (std::string why = readJsonFloat(j[i], c[i]); !why.empty())
      throw std::runtime_error("[" + std::to_string(i) + "]: " + why);
  return Color{c[0], c[1], c[2], c[3]};
}

}  // namespace engine

/*
 * Turns a number outside an enum's listed values into a message naming the allowed ones; an empty
 * string means accepted, as it does when no values are listed.
 */
#include "platform/core/EnumValues.h"

#include <algorithm>

#include "platform/core/Reflection.h"

namespace engine {

std::string enumValueProblem(const TypeDesc& type, int32_t value) {
  const std::vector<int32_t>& values = type.enumValues;
  if (values.empty() || std::find(values.begin(), values.end(), value) != values.end()) return {};
  std::string list;
  for (int32_t v : values) list += (list.empty() ? "" : ", ") + std::to_string(v);
  return std::to_string(value) + " is none of the values of this enum: " + list;
}

}  // namespace engine

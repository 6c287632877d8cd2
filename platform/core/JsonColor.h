#pragma once
// A colour in the JSON asset files (materials, sprites): [r, g, b] or [r, g, b, a], alpha 1 when
// left out.
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

/// Throws std::runtime_error saying what is wrong: not such an array, or a component that is not
/// a number or is beyond float range (named by its index).
Color colorFromJson(const nlohmann::json& j);

}  // namespace engine

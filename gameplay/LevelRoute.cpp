/*
 * Converts route points to world space and checks the authored values, reporting only the first
 * problem found, or an empty string when there is none.
 */
#include "gameplay/LevelRoute.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

ENGINE_REGISTER_COMPONENT(LevelRoute)

void LevelRoute::reflect(engine::TypeBuilder<LevelRoute>& t) { t.field("Points", &LevelRoute::Points).field("ParTime", &LevelRoute::ParTime); }

// An index past the end throws std::out_of_range, through at().
engine::Vector3 LevelRoute::worldPosition(size_t index) const {
  return transform()->TransformPoint(Points.at(index).Position);
}

std::string LevelRoute::validate() const {
  if (Points.size() < 2) return "Points: a route needs at least two points (has " + std::to_string(Points.size()) + ")";
  for (size_t i = 0; i < Points.size(); ++i) {
    // Zero passes, since it means no speed limit.
    if (Points[i].Speed < 0) return "Points[" + std::to_string(i) + "].Speed: must not be negative";
  }
  if (ParTime < 0) return "ParTime: must not be negative";
  return {};
}

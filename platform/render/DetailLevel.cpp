/*
 * Estimates a sphere's size on screen by giving each reference line an equal share of the view
 * angle: at 60 degrees a 1 m sphere 200 m away covers about 3.4 lines, under the limit of 4.
 */
#include "platform/render/DetailLevel.h"

#include <algorithm>
#include <limits>

#include "platform/math/Math.h"

namespace engine {

float DetailLevel::pixelRadius(float radius, float distance, float fieldOfView) {
  // Infinity keeps useFar() false at the sphere's centre and avoids dividing by zero.
  if (distance <= 0) return std::numeric_limits<float>::infinity();
  float pixelAngle = std::clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad / kReferenceLines;
  return radius / (distance * pixelAngle);
}

}  // namespace engine

/*
 * Turns a radius and an object's scale into a Bullet sphere wrapped in a ColliderShape, refusing a
 * bad radius before anything is built.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/SetupError.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

std::string SphereCollider::validate() const {
  // Negated so that NaN, which fails every ordering comparison, is refused along with zero and
  // negatives.
  if (!(radius > 0)) return fieldError(*this, "radius", "must be greater than 0");
  return {};
}

std::unique_ptr<ColliderShape> SphereCollider::createShape(const Vector3& scale) const {
  if (std::string problem = validate(); !problem.empty()) throw std::runtime_error(problem);
  // Mirrored axes count by their size: scale (-3, 1, 2) with radius 0.5 gives a sphere of 1.5.
  float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::make_unique<ColliderShape>(std::make_unique<btSphereShape>(radius * s));
}

}  // namespace engine

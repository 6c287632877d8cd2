/*
 * Checks the capsule's fields and turns them into a Bullet shape at the object's world scale.
 * createShape runs validate first and throws its message, so bad values never reach Bullet.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/SetupError.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

std::string CapsuleCollider::validate() const {
  // Negated so that a NaN radius is refused as well.
  if (!(radius > 0)) return fieldError(*this, "radius", "must be greater than 0");
  if (height < 0) return fieldError(*this, "height", "must not be negative");
  if (direction < 0 || direction > 2) return fieldError(*this, "direction", "must be 0 (X), 1 (Y) or 2 (Z)");
  return {};
}

std::unique_ptr<ColliderShape> CapsuleCollider::createShape(const Vector3& scale) const {
  if (std::string problem = validate(); !problem.empty()) throw std::runtime_error(problem);
  Vector3 s = glm::abs(scale);
  float along = s[direction];
  // A capsule stays round, so under uneven scale the larger cross-axis factor sets the radius.
  float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
  // Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give r = 1 and straight = 6 - 2 = 4; a
  // height below the diameter clamps to 0, a sphere.
  float r = radius * across;
  // Bullet's height is the straight part between the two hemispheres.
  float straight = std::max(0.0f, height * along - 2 * r);
  std::unique_ptr<btCollisionShape> shape;
  switch (direction) {
    case 0: shape = std::make_unique<btCapsuleShapeX>(r, straight); break;
    case 2: shape = std::make_unique<btCapsuleShapeZ>(r, straight); break;
    default: shape = std::make_unique<btCapsuleShape>(r, straight); break;
  }
  return std::make_unique<ColliderShape>(std::move(shape));
}

}  // namespace engine

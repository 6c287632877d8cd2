/*
 * Turns a box's size and scale into a Bullet shape, with a negative size ending in an exception
 * instead.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/SetupError.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

std::string BoxCollider::validate() const {
  if (size.x < 0 || size.y < 0 || size.z < 0) return fieldError(*this, "size", "must not be negative");
  return {};
}

std::unique_ptr<ColliderShape> BoxCollider::createShape(const Vector3& scale) const {
  // The physics step's place() catches this, logs it and marks the collider failed, so sync()
  // skips it.
  if (std::string problem = validate(); !problem.empty()) throw std::runtime_error(problem);
  // Bullet takes half extents; abs covers mirroring, so size 2 at scale -3 gives 3.
  Vector3 half = glm::abs(size * scale) * 0.5f;
  // Zero size passes validate(), so a flat side becomes 0.001 here.
  half = glm::max(half, Vector3(0.001f));
  auto box = std::make_unique<btBoxShape>(bullet::toBt(half));
  // Bullet keeps the margin inside the box; a thin slab needs a thinner margin.
  float smallest = std::min({half.x, half.y, half.z});
  if (smallest < box->getMargin()) box->setMargin(smallest);
  return std::make_unique<ColliderShape>(std::move(box));
}

}  // namespace engine

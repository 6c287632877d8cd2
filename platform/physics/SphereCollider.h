#pragma once
// A sphere collider of `radius`; a non-uniform scale uses its largest axis.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;

  static void reflect(TypeBuilder<SphereCollider>& t);
  std::string validate() const override;
  std::unique_ptr<ColliderShape> createShape(const Vector3& scale) const override;
};

}  // namespace engine

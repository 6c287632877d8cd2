#pragma once
// A capsule collider: `height` end to end (hemispheres included) along the local axis
// `direction` (0 X, 1 Y, 2 Z), of `radius`.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void reflect(TypeBuilder<CapsuleCollider>& t);
  std::string validate() const override;
  std::unique_ptr<ColliderShape> createShape(const Vector3& scale) const override;
};

}  // namespace engine

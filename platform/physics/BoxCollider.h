#pragma once
// A box collider: `size` along the object's local axes, centred on `center`.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider)
 public:
  Vector3 size{1, 1, 1};

  static void reflect(TypeBuilder<BoxCollider>& t);
  std::string validate() const override;
  std::unique_ptr<ColliderShape> createShape(const Vector3& scale) const override;
};

}  // namespace engine

/*
 * Keeps a collider registered with the physics system while it is enabled, and finds the body it
 * moves with.
 */
#include "platform/physics/Collider.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Collider)

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object; a disabled or dying body is passed over and the search
  // goes on upwards.
  for (Transform* t = transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled() && !rb->isDestroying()) return rb;
  return nullptr;
}

void Collider::OnEnable() { BulletPhysics::require().addCollider(this); }

void Collider::OnDisable() {
  // Uses find, not require, so disabling never installs a physics system.
  if (BulletPhysics* physics = BulletPhysics::find()) physics->removeCollider(this);
}

}  // namespace engine

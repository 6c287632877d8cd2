/*
 * Works out the body and transform from the hit collider at each call, preferring the body's
 * transform; without a collider both are null.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody()) return rb->transform();
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine

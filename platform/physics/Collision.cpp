/*
 * Looks up the other side's object and transform; gameObject ignores the body, so the two can
 * belong to different objects.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const {
  if (rigidbody) return rigidbody->transform();
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine

/*
 * Forwards the static ray and gravity calls to the BulletPhysics instance that require() returns,
 * and keeps no state of its own. Both Raycast overloads run the same query; the one without a hit
 * parameter passes null and returns just the yes or no.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BulletPhysics.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool queryTriggers) {
  return BulletPhysics::require().raycast(origin, direction, maxDistance, layerMask, queryTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      bool queryTriggers) {
  return BulletPhysics::require().raycast(origin, direction, maxDistance, layerMask, queryTriggers, nullptr);
}

Vector3 Physics::gravity() { return BulletPhysics::require().gravity(); }
void Physics::setGravity(const Vector3& g) { BulletPhysics::require().setGravity(g); }

}  // namespace engine

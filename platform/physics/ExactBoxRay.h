#pragma once
// An exact ray test against a box object. Bullet's own ray test against convex shapes is
// iterative and misses or drifts on large boxes (a level's ground slab, a long wall); ray
// callbacks test boxes with this instead. Internal to the physics and vehicle layers.
#include <btBulletCollisionCommon.h>

namespace engine {

/// True when the segment `from`-`to` enters the box of `object` (a btBoxShape, margin
/// included); gives the fraction along the segment and the world normal of the face entered.
/// A segment that starts inside the box does not hit it.
bool rayHitsBox(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar& fraction,
                btVector3& normal);

/// For a ray callback's needsCollision: when the proxy's object is a box, tests it exactly,
/// reports a hit closer than the callback's best to `callback` and returns true (the caller
/// then tells Bullet to skip the object).
bool testBoxExactly(btCollisionWorld::RayResultCallback& callback, const btBroadphaseProxy* proxy, const btVector3& from,
                    const btVector3& to);

}  // namespace engine

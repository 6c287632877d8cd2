/*
 * Clips a segment against a box in the box's local space, one pair of opposite faces at a time,
 * and passes hits to a Bullet ray callback. testBoxExactly filters by shape type, leaves the
 * geometry to rayHitsBox and forwards a hit only when it beats the callback's closest fraction.
 * The fraction and normal are set only when rayHitsBox returns true.
 */
#include "platform/physics/ExactBoxRay.h"

#include <cmath>

namespace engine {

bool rayHitsBox(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar& fraction,
                btVector3& normal) {
  const auto* box = static_cast<const btBoxShape*>(object.getCollisionShape());
  const btTransform& pose = object.getWorldTransform();
  btTransform inverse = pose.inverse();
  btVector3 a = inverse * from, b = inverse * to;
  btVector3 d = b - a;
  btVector3 half = box->getHalfExtentsWithMargin();
  btScalar enter = -1e30f, exit = 1e30f;
  int enterAxis = -1;
  btScalar enterSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to these faces: the division below would blow up, and the segment lies between them
    // for its whole length or misses.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (a[axis] < -half[axis] || a[axis] > half[axis]) return false;
      continue;
    }
    // With half 1 and a segment from -3 to 1, d is 4, so t1 = 0.5 and t2 = 1: it enters halfway,
    // through the low face.
    btScalar t1 = (-half[axis] - a[axis]) / d[axis];
    btScalar t2 = (half[axis] - a[axis]) / d[axis];
    btScalar sign = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > enter) {
      enter = t1;
      enterAxis = axis;
      enterSign = sign;
    }
    if (t2 < exit) exit = t2;
    if (enter > exit) return false;
  }
  // A start inside the box gives a negative enter; a box beyond the segment's end gives one above
  // 1.
  if (enterAxis < 0 || enter < 0 || enter > 1) return false;
  btVector3 local(0, 0, 0);
  local[enterAxis] = enterSign;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

bool testBoxExactly(btCollisionWorld::RayResultCallback& callback, const btBroadphaseProxy* proxy, const btVector3& from,
                    const btVector3& to) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  btScalar fraction;
  btVector3 normal;
  if (rayHitsBox(*object, from, to, fraction, normal) && fraction < callback.m_closestHitFraction) {
    btCollisionWorld::LocalRayResult result(object, nullptr, normal, fraction);
    callback.addSingleResult(result, true);
  }
  // True even on a miss: the box has had its exact test, so Bullet must not test it again.
  return true;
}

}  // namespace engine

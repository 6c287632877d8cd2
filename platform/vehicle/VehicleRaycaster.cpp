#include "platform/vehicle/VehicleRaycaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletPhysics.h"
#include "platform/physics/ExactBoxRay.h"

namespace engine {

namespace {
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* chassis;
  int childIndex = 0;

  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* c)
      : ClosestRayResultCallback(from, to), chassis(c) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == chassis || !object->hasContactResponse()) return false;
    if (!(proxy->m_collisionFilterGroup & (BulletPhysics::kStaticGroup | BulletPhysics::kBodyGroup))) return false;
    // Boxes (the ground slab above all) are tested here, exactly; Bullet then skips them.
    return !testBoxExactly(*const_cast<WheelRay*>(this), proxy, m_rayFromWorld, m_rayToWorld);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    return f;
  }
};
}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  Hit hit;
  void* touched = nullptr;
  if (ray.hasHit()) {
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    hit.object = ray.m_collisionObject;
    hit.childIndex = ray.childIndex;
    touched = const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
  if (next_ < hits_.size()) hits_[next_++] = hit;
  return touched;
}

}  // namespace engine

#include "platform/vehicle/VehicleRaycaster.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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

// Gathers leaves in the tree walk's order.
struct LeafList : btDbvt::ICollide {
  std::vector<const btDbvtNode*>& leaves;
  explicit LeafList(std::vector<const btDbvtNode*>& l) : leaves(l) {}
  void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
};

// Slack between a ray's box and the gathered area's edge, above the rounding of the tests.
constexpr btScalar kAreaSlack = 0.01f;
}  // namespace

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis, int wheels)
    : world_(world),
      tree_(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())),
      chassis_(chassis),
      hits_(static_cast<size_t>(wheels)) {}

// The leaves of both trees (moving, then fixed, as a world ray walks them) whose boxes meet the area.
void VehicleRaycaster::gather(const btVector3& lo, const btVector3& hi) {
  areaMin_ = lo;
  areaMax_ = hi;
  leaves_.clear();
  LeafList list(leaves_);
  const btDbvtVolume area = btDbvtVolume::FromMM(lo, hi);
  for (const btDbvt& set : tree_->m_sets) set.collideTVNoStackAlloc(set.m_root, area, stack_, list);
  gathered_ = true;
}

// What btCollisionWorld::rayTest does for each leaf its tree walk reaches, with its direction,
// slab test and per-object test. A leaf whose box the ray crosses lies inside every node above
// it, which the ray therefore crosses too: testing the gathered leaves alone reaches the same
// leaves, in the same order.
void VehicleRaycaster::castThroughLeaves(const btVector3& from, const btVector3& to,
                                         btCollisionWorld::RayResultCallback& ray) const {
  btVector3 direction = to - from;
  direction.normalize();
  btVector3 inverse;
  unsigned int signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
    signs[i] = inverse[i] < 0.0;
  }
  const btScalar lambdaMax = direction.dot(to - from);
  btTransform fromPose, toPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  toPose.setIdentity();
  toPose.setOrigin(to);
  for (const btDbvtNode* leaf : leaves_) {
    btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
    btScalar tmin = 1.f;
    if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
    if (ray.m_closestHitFraction == btScalar(0.f)) continue;
    auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    if (ray.needsCollision(object->getBroadphaseHandle()))
      btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(), ray);
  }
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, chassis_);
  if (!tree_) {
    world_.rayTest(from, to, ray);
  } else {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 slack(kAreaSlack, kAreaSlack, kAreaSlack);
    const btVector3 inLo = lo - slack, inHi = hi + slack;
    const bool inside = gathered_ && areaMin_.x() <= inLo.x() && areaMin_.y() <= inLo.y() && areaMin_.z() <= inLo.z() &&
                        inHi.x() <= areaMax_.x() && inHi.y() <= areaMax_.y() && inHi.z() <= areaMax_.z();
    if (!inside) {
      const btVector3 reach(reach_, reach_, reach_);
      gather(inLo - reach, inHi + reach);
    }
    castThroughLeaves(from, to, ray);
  }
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

#pragma once
// The suspension rays of a car: they meet solid level geometry and other bodies, never the car
// itself and never triggers (a trigger under a wheel must not make it lose the ground). Records
// what each wheel's ray met, in wheel order, for the wheel colliders. Internal to the vehicle.
//
// A world ray walks the whole broadphase tree (about 55 nodes a ray on a shipped level), and a
// car casts four a step a few metres apart. The first ray of a step gathers, in one walk, the
// broadphase leaves round the car; each ray then tests those leaves, in the order the tree walk
// would reach them and with the same tests, so the hits are the ones a world ray finds.
#include <vector>

#include <btBulletDynamicsCommon.h>

class btDbvtBroadphase;
struct btDbvtNode;

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
 public:
  struct Hit {
    const btCollisionObject* object = nullptr;
    int childIndex = 0;
  };

  VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis, int wheels);

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  /// Bullet casts one ray per wheel in wheel order each step; call before the step (it also
  /// forgets the leaves gathered for the last step: the broadphase has changed since).
  void beginStep() {
    next_ = 0;
    gathered_ = false;
  }
  /// How far any wheel's ray may reach beyond another's box (the wheels' spread plus the longest
  /// ray); rays outside the gathered area gather again, so this only sets how often that happens.
  void setReach(btScalar reach) { reach_ = reach; }
  const Hit& hit(int wheel) const { return hits_[static_cast<size_t>(wheel)]; }

 private:
  void gather(const btVector3& lo, const btVector3& hi);
  void castThroughLeaves(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& ray) const;

  btCollisionWorld& world_;
  btDbvtBroadphase* tree_;  // null when the world's broadphase is another kind: world rays then
  const btCollisionObject* chassis_;
  std::vector<Hit> hits_;
  size_t next_ = 0;
  btScalar reach_ = 4;
  bool gathered_ = false;
  btVector3 areaMin_{0, 0, 0}, areaMax_{0, 0, 0};
  std::vector<const btDbvtNode*> leaves_;  // in the order a ray's tree walk visits them
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace engine

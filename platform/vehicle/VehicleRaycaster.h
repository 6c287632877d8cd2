#pragma once
// The suspension rays of a car: they meet solid level geometry and other bodies, never the car
// itself and never triggers (a trigger under a wheel must not make it lose the ground). Records
// what each wheel's ray met, in wheel order, for the wheel colliders. Internal to the vehicle.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
 public:
  struct Hit {
    const btCollisionObject* object = nullptr;
    int childIndex = 0;
  };

  VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis, int wheels)
      : world_(world), chassis_(chassis), hits_(static_cast<size_t>(wheels)) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  /// Bullet casts one ray per wheel in wheel order each step; call before the step.
  void beginStep() { next_ = 0; }
  const Hit& hit(int wheel) const { return hits_[static_cast<size_t>(wheel)]; }

 private:
  btCollisionWorld& world_;
  const btCollisionObject* chassis_;
  std::vector<Hit> hits_;
  size_t next_ = 0;
};

}  // namespace engine

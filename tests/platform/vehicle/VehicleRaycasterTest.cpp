// The wheel rays gather the broadphase leaves round the car once a step; each must still find
// exactly what a ray through the whole world finds, ties between touching pieces included.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/BulletPhysics.h"
#include "platform/physics/ExactBoxRay.h"
#include "platform/vehicle/VehicleRaycaster.h"

namespace engine {
namespace {

// A world ray with the wheels' filter: solid objects other than the chassis, boxes exactly.
struct WorldWheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* chassis;
  WorldWheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* c)
      : ClosestRayResultCallback(from, to), chassis(c) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == chassis || !object->hasContactResponse()) return false;
    if (!(proxy->m_collisionFilterGroup & (BulletPhysics::kStaticGroup | BulletPhysics::kBodyGroup))) return false;
    return !testBoxExactly(*const_cast<WorldWheelRay*>(this), proxy, m_rayFromWorld, m_rayToWorld);
  }
};

class VehicleRaycasterTest : public ::testing::Test {
 protected:
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btTriangleMesh triangles;
  const btCollisionObject* ball = nullptr;
  const btCollisionObject* mesh = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  ~VehicleRaycasterTest() override {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  btCollisionObject* add(btCollisionShape* shape, const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity(),
                         int group = BulletPhysics::kStaticGroup, int flags = 0) {
    shapes.emplace_back(shape);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setWorldTransform(btTransform(turn, at));
    object->setCollisionFlags(flags);
    world.addCollisionObject(object.get(), group, -1);
    objects.push_back(std::move(object));
    return objects.back().get();
  }

  // A strip of road: touching boxes with one top face (rays on a seam tie), ramps, kerbs, a
  // trigger, a ball and a bumpy triangle mesh.
  void buildLevel() {
    for (int i = 0; i < 40; ++i) {
      add(new btBoxShape({2, 0.25f, 2}), {4.0f * (i % 10), -0.25f, 4.0f * (i / 10)});
      if (i % 3 == 0) add(new btBoxShape({1, 0.25f, 2}), {4.0f * (i % 10) + 1, 0.1f, 4.0f * (i / 10)}, btQuaternion(btVector3(0, 0, 1), 0.2f));
      if (i % 4 == 1) add(new btBoxShape({0.2f, 0.1f, 2}), {4.0f * (i % 10) + 1.8f, 0.1f, 4.0f * (i / 10)});
    }
    add(new btBoxShape({2, 1, 2}), {8, 0.5f, 8}, btQuaternion::getIdentity(), BulletPhysics::kStaticTriggerGroup,
        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ball = add(new btSphereShape(0.6f), {20, 0.2f, 4});
    for (int x = 0; x < 8; ++x)
      for (int z = 0; z < 8; ++z) {
        auto h = [](int a, int b) { return 0.1f * static_cast<float>((a * 7 + b * 3) % 5); };
        btVector3 p(x, h(x, z), z), px(x + 1, h(x + 1, z), z), pz(x, h(x, z + 1), z + 1), pxz(x + 1, h(x + 1, z + 1), z + 1);
        triangles.addTriangle(p, pz, px);
        triangles.addTriangle(px, pz, pxz);
      }
    mesh = add(new btBvhTriangleMeshShape(&triangles, true), {0, 0.05f, 20});
  }

  struct Result {
    bool hit = false;
    btScalar fraction = 0;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
  };

  Result throughWorld(const btVector3& from, const btVector3& to, const btCollisionObject* chassis) {
    WorldWheelRay ray(from, to, chassis);
    world.rayTest(from, to, ray);
    Result r;
    if (!ray.hasHit()) return r;
    r = {true, ray.m_closestHitFraction, ray.m_hitPointWorld, ray.m_hitNormalWorld.normalized(), ray.m_collisionObject};
    return r;
  }

  static Result fromWheel(VehicleRaycaster& caster, void* touched, const btVehicleRaycaster::btVehicleRaycasterResult& out,
                          int wheel) {
    Result r;
    if (!touched) return r;
    r = {true, out.m_distFraction, out.m_hitPointInWorld, out.m_hitNormalInWorld, caster.hit(wheel).object};
    EXPECT_EQ(touched, r.object);
    return r;
  }
};

// x, y and z alike, bit for bit (Bullet leaves the fourth float of a hit point unset).
void expectSameVector(const char* what, const btVector3& got, const btVector3& want) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], want[i]) << what << " [" << i << "]";
}

void expectSame(const char* what, int index, const btVector3& from, const btVector3& to, bool hit, btScalar fraction,
                const btVector3& point, const btVector3& normal, const void* object, bool wantHit, btScalar wantFraction,
                const btVector3& wantPoint, const btVector3& wantNormal, const void* wantObject) {
  SCOPED_TRACE(testing::Message() << what << " ray " << index << " from (" << from.x() << ", " << from.y() << ", "
                                  << from.z() << ") to (" << to.x() << ", " << to.y() << ", " << to.z() << ")");
  ASSERT_EQ(hit, wantHit);
  if (!hit) return;
  EXPECT_EQ(fraction, wantFraction);
  expectSameVector("point", point, wantPoint);
  expectSameVector("normal", normal, wantNormal);
  EXPECT_EQ(object, wantObject);
}

TEST_F(VehicleRaycasterTest, WheelRaysFindWhatAWorldRayFinds) {
  buildLevel();
  // The chassis is a body in the world the rays must pass through; it moves between steps.
  btCollisionObject* chassis = add(new btBoxShape({1, 0.4f, 2}), {0, 1, 0}, btQuaternion::getIdentity(), BulletPhysics::kBodyGroup);
  VehicleRaycaster caster(world, chassis, 4);
  caster.setReach(5);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(-2, 42), across(-2, 30), wobble(-0.3f, 0.3f);
  int hits = 0, misses = 0, ballHits = 0, meshHits = 0;
  for (int step = 0; step < 300; ++step) {
    // The draws in their own statements: the order a call's arguments are worked out in is the
    // compiler's choice, and each order gives another set of rays.
    const float x = along(random), z = across(random);
    btVector3 centre(x, 0.6f, z);
    // Every tenth step puts a wheel on a seam of two boxes; every seventh casts one wheel far
    // from the others (outside the gathered area); every twenty-fifth holds the first wheel
    // over the ball, which random places alone may never meet.
    const bool onSeam = step % 10 == 0;
    if (onSeam) centre.setValue(std::round(centre.x() / 4) * 4 + 2 + 1, 0.6f, std::round(centre.z() / 4) * 4);
    if (step % 25 == 3) centre.setValue(20 + 1, 1.2f, 4 - 1.5f);
    chassis->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), wobble(random)), centre + btVector3(0, 0.5f, 0)));
    world.updateSingleAabb(chassis);
    world.performDiscreteCollisionDetection();  // the broadphase trees change as in a step
    caster.beginStep();
    const btVector3 mounts[4] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
    for (int wheel = 0; wheel < 4; ++wheel) {
      btVector3 from = centre + mounts[wheel];
      if (!onSeam) from += btVector3(wobble(random), wobble(random), wobble(random));
      if (step % 7 == 0 && wheel == 3) from += btVector3(12, 0, 0);
      btVector3 to = from + (onSeam ? btVector3(0, -1.2f, 0) : btVector3(wobble(random) * 0.5f, -1.2f, wobble(random) * 0.5f));
      btVehicleRaycaster::btVehicleRaycasterResult out;
      void* touched = caster.castRay(from, to, out);
      Result got = fromWheel(caster, touched, out, wheel);
      Result want = throughWorld(from, to, chassis);
      expectSame("wheel", step * 4 + wheel, from, to, got.hit, got.fraction, got.point, got.normal, got.object, want.hit,
                 want.fraction, want.point, want.normal, want.object);
      if (::testing::Test::HasFailure()) return;
      (got.hit ? hits : misses) += 1;
      ballHits += got.object == ball ? 1 : 0;
      meshHits += got.object == mesh ? 1 : 0;
    }
  }
  // The rays met every kind of shape, and some met nothing.
  EXPECT_GT(hits, 400);
  EXPECT_GT(misses, 100);
  EXPECT_GT(ballHits, 0);
  EXPECT_GT(meshHits, 20);
}

}  // namespace
}  // namespace engine

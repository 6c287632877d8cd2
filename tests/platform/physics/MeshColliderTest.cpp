/*
 * Places named meshes in a physics world and probes them with rays, a rolling ball and a moving
 * hull. The ray tests cast without running a step first, while the ball and hull tests step the
 * world and then read the pose and velocity. The last test follows bad set-ups along two paths:
 * the text that validate() returns, and the error logged once during a step with the object's path
 * in front.
 */
#include <gtest/gtest.h>

#include "support/PhysicsTestWorld.h"
#include "platform/io/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"

using namespace testsupport;

namespace engine {
namespace {

class MeshColliderTest : public PhysicsTest {
 protected:
  // Sets the pose and scale before the collider is added, and the mesh name and convex flag before
  // any step runs.
  GameObject* meshObject(const std::string& name, const std::string& mesh, const Vector3& position, const Vector3& scale,
                         bool convex = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(position);
    go->transform()->setLocalScale(scale);
    auto* mc = go->AddComponent<MeshCollider>();
    mc->mesh = mesh;
    mc->convex = convex;
    return go;
  }
};

TEST_F(MeshColliderTest, ARampIsASlopeScaledByItsObject) {
  // 8 wide, 2 high, 10 long: rises 0.2 per unit along +Z.
  meshObject("Ramp", "wedge", {0, 1, 0}, {8, 2, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ramp");
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f) << "half way up at the middle";
  // The surface climbs 2 over 10, so y grows by 0.2 z and its normal leans back along (0, 1,
  // -0.2).
  Vector3 expected = Normalized(Vector3(0, 1, -0.2f));
  EXPECT_NEAR(glm::dot(hit.normal, expected), 1.0f, 1e-4f);
}

TEST_F(MeshColliderTest, ABallRollsDownTheRamp) {
  meshObject("Ramp", "wedge", {0, 1, 0}, {8, 2, 10});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->setPosition({0, 3, 2});
  ball->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* rb = ball->AddComponent<Rigidbody>();
  steps(120);
  // The ramp rises along +Z, so a ball released at z = 2 has to gain speed toward negative z.
  EXPECT_LT(rb->velocity().z, -0.5f) << "downhill is -Z";
  EXPECT_GT(ball->transform()->position().y, 0.5f) << "on the slope, not through it";
}

TEST_F(MeshColliderTest, TheLoopHasItsDrivingSurfaceOverhead) {
  meshObject("Loop", "loop", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  // Starts at the centre of the loop, so the distance up to the track is its radius, 5 at scale 1.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::up, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 0.05f);
  EXPECT_LT(hit.normal.y, -0.99f) << "the inside of the top faces down";
  // Twice the size: radius 10.
  meshObject("BigLoop", "loop", {50, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({50, 10, 0}, Vec3::up, hit));
  EXPECT_NEAR(hit.distance, 10.0f, 0.1f);
}

TEST_F(MeshColliderTest, AQuarterPipeCurvesUpToTheVertical) {
  meshObject("Pipe", "quarterpipe", {0, 2, 0}, {6, 4, 4});
  RaycastHit hit;
  // Looking back along -Z near the top, the surface is almost a wall facing the ray.
  ASSERT_TRUE(Physics::Raycast({0, 3.8f, -5}, Vec3::forward, hit));
  EXPECT_LT(hit.normal.z, -0.9f);
}

TEST_F(MeshColliderTest, AConvexHullCanMoveWithABody) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* wedge = meshObject("Chock", "wedge", {0, 2, 0}, {1, 1, 1}, true);
  auto* rb = wedge->AddComponent<Rigidbody>();
  steps(360);
  // The unit-high hull rests on ground whose top is y = 0, which leaves its centre at half its
  // height.
  EXPECT_NEAR(wedge->transform()->position().y, 0.5f, 0.06f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(MeshColliderTest, BadMeshesAreErrorsNamingObjectAndField) {
  GameObject* ramp = meshObject("Ramp", "spiral", {0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(ramp->GetComponent<MeshCollider>()->validate(), "MeshCollider.mesh: unknown mesh 'spiral'");
  GameObject* unnamed = meshObject("Unnamed", "", {0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(unnamed->GetComponent<MeshCollider>()->validate(), "MeshCollider.mesh: no mesh named");

  GameObject* level = GameObject::Create("Level");
  GameObject* rock = meshObject("Rock", "wedge", {0, 5, 0}, {1, 1, 1});
  rock->transform()->SetParent(level->transform());
  rock->AddComponent<Rigidbody>();
  // Capturing starts before the first step, because that is when the colliders set up above are
  // reported.
  LogCapture log;
  steps(1);
  EXPECT_EQ(log.count(LogLevel::Error, "Ramp: MeshCollider.mesh: unknown mesh 'spiral'"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "Level/Rock: MeshCollider.convex: a triangle mesh cannot move with a dynamic rigid body"), 1);
  steps(5);
  // Matches a part of the message, so after six steps a repeat in any wording that names the mesh
  // would still be counted.
  EXPECT_EQ(log.count(LogLevel::Error, "spiral"), 1) << "reported once, not every step";
}

}  // namespace
}  // namespace engine

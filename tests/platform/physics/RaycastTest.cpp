/*
 * Casts rays into small scenes and checks what they report: layer masks, triggers, distance
 * limits, surface data and the body behind a child collider. Most tests share a row of walls along
 * +Z and reduce a cast to the name of the first object hit. The parameterized move test instead
 * changes a static box's transform chain, runs a step and asks where rays now find it. Static
 * boxes can be hit before any step, but bodies in motion are found at the pose of the last step.
 */
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/PhysicsTestWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"

using namespace testsupport;

namespace engine {
namespace {

// Three walls across a ray along +Z, on layers 0, 8 and 9, and a trigger before them all.
class RaycastTest : public PhysicsTest {
 protected:
  // Each wall is 0.5 thick, so the nearest face seen from the origin lies 0.25 before its centre:
  // 4.75, 9.75 and 14.75. The trigger spans z 1.5 to 2.5 and would be met first if triggers
  // counted.
  void SetUp() override {
    staticBox("Near", {0, 0, 5}, {4, 4, 0.5f})->setLayer(0);
    staticBox("Middle", {0, 0, 10}, {4, 4, 0.5f})->setLayer(8);
    staticBox("Far", {0, 0, 15}, {4, 4, 0.5f})->setLayer(9);
    staticBox("Zone", {0, 0, 2}, {4, 4, 1}, true);
  }
  // Always casts from the origin along +Z and turns a miss into "none", so that a hit and a miss
  // can both be expected as a plain name.
  std::string firstHit(int mask, bool triggers = false, float maxDistance = Physics::Infinity) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, maxDistance, mask, triggers)) return "none";
    return hit.collider->gameObject()->name();
  }
};

// The mask to cast with and the name that firstHit should then return.
struct MaskCase {
  int mask;
  const char* hit;
};

class RaycastMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, HitsOnlyTheNamedLayers) { EXPECT_EQ(firstHit(GetParam().mask), GetParam().hit); }

// A wall outside the mask is passed through and does not block the ray. With layers 8 and 9 the
// ray ignores "Near" and stops at "Middle", the closer of the two left. Inverting the bit of layer
// 0 gives the same answer.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{LayerMask::Everything, "Near"}, MaskCase{LayerMask::Layer(0), "Near"},
                                           MaskCase{LayerMask::Layer(8), "Middle"}, MaskCase{LayerMask::Layer(9), "Far"},
                                           MaskCase{LayerMask::Layers({8, 9}), "Middle"},
                                           MaskCase{LayerMask::Layers({0, 9}), "Near"},
                                           MaskCase{LayerMask::Layer(3), "none"}, MaskCase{LayerMask::Nothing, "none"},
                                           MaskCase{~LayerMask::Layer(0), "Middle"}));

TEST_F(RaycastTest, ReportsPointDistanceNormalAndCollider) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 2}, hit));  // direction need not be unit length
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // Distance is in world units and not in multiples of the direction: a direction of length 2
  // still gives 4.75, not 2.375.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // The wall is a collider without a body, so there is none to report.
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RaycastTest, TriggersCountOnlyWhenAsked) {
  EXPECT_EQ(firstHit(LayerMask::Everything, false), "Near");
  EXPECT_EQ(firstHit(LayerMask::Everything, true), "Zone");
}

TEST_F(RaycastTest, StopsAtItsMaximumDistance) {
  // The face at 4.75 lies between the two limits, so 4 falls short of it and 5 reaches it.
  EXPECT_EQ(firstHit(LayerMask::Everything, false, 4.0f), "none");
  EXPECT_EQ(firstHit(LayerMask::Everything, false, 5.0f), "Near");
}

TEST_F(RaycastTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
  GameObject::Find("Near")->setLayer(Physics::IgnoreRaycastLayer);
  EXPECT_EQ(firstHit(Physics::DefaultRaycastLayers), "Middle");
  EXPECT_EQ(firstHit(LayerMask::Everything), "Near");
}

TEST_F(RaycastTest, LayersOfABodysChildrenCountOneByOne) {
  // A body whose front child is on layer 12 and rear child on layer 13.
  GameObject* car = GameObject::Create("Car");
  // Ten units to the side, clear of the fixture's walls, which reach only to x = 2.
  car->transform()->setPosition({10, 0, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  for (auto [name, z, layer] : {std::tuple{"Front", 1.0f, 12}, std::tuple{"Rear", -1.0f, 13}}) {
    GameObject* part = GameObject::Create(name);
    // Attached without keeping the world pose, so the local offset set next places the part
    // relative to the car.
    part->transform()->SetParent(car->transform(), false);
    part->transform()->setLocalPosition({0, 0, z});
    part->setLayer(layer);
    part->AddComponent<BoxCollider>();
  }
  RaycastHit hit;
  // Coming from behind, the ray meets "Rear" at z = -1 before "Front" at z = 1. Hitting "Front"
  // therefore shows that the mask is tested against each child's own layer, not once for the whole
  // body.
  ASSERT_TRUE(Physics::Raycast({10, 0, -10}, Vec3::forward, hit, 100, LayerMask::Layer(12)));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Front");
  EXPECT_EQ(hit.rigidbody(), rb);
  // The collider belongs to the child, but the hit's transform is that of the body that owns it.
  EXPECT_EQ(hit.transform(), car->transform());
  ASSERT_TRUE(Physics::Raycast({10, 0, -10}, Vec3::forward, hit, 100, LayerMask::Layer(13)));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Rear");
}

TEST_F(RaycastTest, SeesBodiesWhereTheLastStepLeftThem) {
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->setPosition({20, 10, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  steps(60);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, -100, 0}, Vec3::up, hit));
  // Cast from below, so the hit is the bottom of the ball, one radius of 0.5 under the centre its
  // Transform shows.
  EXPECT_NEAR(hit.point.y, ball->transform()->position().y - 0.5f, 1e-3f);
}

TEST_F(RaycastTest, IsExactOnAHugeGroundSlab) {
  staticBox("Ground", {0, -0.5f, 0}, {6000, 1, 6000});
  for (float x : {-2700.0f, 3.0f, 123.4f, 950.0f, 2999.0f}) {
    RaycastHit hit;
    // The slab's top is at y = 0, so the ray of length 0.6 reaches only 0.01 past it. An error of
    // that size on a shape thousands of units wide would turn the hit into a miss.
    ASSERT_TRUE(Physics::Raycast({x, 0.59f, 30}, Vec3::down, hit, 0.6f));
    EXPECT_NEAR(hit.distance, 0.59f, 1e-3f) << "at x " << x;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
  // A tilted box too: the normal is the face's.
  GameObject* wall = staticBox("Wall", {0, 0, 500}, {3000, 40, 2});
  wall->transform()->setRotation(Euler(0, 30, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 400}, Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  // The unturned face toward the ray looks along back, so the true normal is back turned by the
  // same 30 degrees.
  EXPECT_NEAR(glm::dot(hit.normal, Euler(0, 30, 0) * Vec3::back), 1.0f, 1e-4f);
}

TEST_F(RaycastTest, DoesNotHitAShapeItStartsIn) {
  RaycastHit hit;
  // The origin is the centre of "Near", so the first surface counted is that of the next wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Middle");
}

// A static collider that game code moves, however it is moved, is where the next step's rays
// look for it: by itself, through a parent or grandparent, or through a parent it was given
// after it had settled (the physics system looks at static poses only when a transform on
// their chains has changed).
struct StaticMoveCase {
  const char* how;
  // Gets all four objects and uses only those it needs. The step callback lets a case run physics
  // between two changes, so that the first is already settled when the second comes.
  std::function<void(GameObject* box, GameObject* parent, GameObject* grandparent, GameObject* stranger,
                     const std::function<void()>& step)>
      move;
};

// GoogleTest finds this by argument-dependent lookup and shows the readable label for a parameter
// in place of raw bytes.
void PrintTo(const StaticMoveCase& c, std::ostream* os) { *os << c.how; }

class StaticMoveTest : public PhysicsTest, public ::testing::WithParamInterface<StaticMoveCase> {};

TEST_P(StaticMoveTest, RaysFindTheColliderWhereItWasMoved) {
  GameObject* grandparent = GameObject::Create("Grandparent");
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetParent(grandparent->transform());
  GameObject* box = staticBox("Box", {0, 0, 0}, {2, 2, 2});
  box->transform()->SetParent(parent->transform());
  GameObject* stranger = GameObject::Create("Stranger");
  // Lets the box settle as static first, so the later move has to be noticed and is not just part
  // of its creation.
  steps(3);
  // Looks straight down from y = 50 and also checks the name, so another object at that x does not
  // pass for the box.
  auto hitsAt = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 50, 0}, Vec3::down, hit) && hit.collider->gameObject()->name() == "Box";
  };
  ASSERT_TRUE(hitsAt(0));
  GetParam().move(box, parent, grandparent, stranger, [&] { steps(2); });
  // One step is all the physics system gets to pick up the last change.
  steps(1);
  EXPECT_TRUE(hitsAt(30)) << "moved " << GetParam().how;
  // Fails if a copy of the box were left at its old place.
  EXPECT_FALSE(hitsAt(0)) << "moved " << GetParam().how;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StaticMoveTest,
    ::testing::Values(
        StaticMoveCase{"by itself", [](GameObject* box, GameObject*, GameObject*, GameObject*, const std::function<void()>&) {
                         box->transform()->setPosition({30, 0, 0});
                       }},
        StaticMoveCase{"with its parent", [](GameObject*, GameObject* parent, GameObject*, GameObject*, const std::function<void()>&) {
                         parent->transform()->setPosition({30, 0, 0});
                       }},
        StaticMoveCase{"with its grandparent",
                       [](GameObject*, GameObject*, GameObject* grandparent, GameObject*, const std::function<void()>&) {
                         grandparent->transform()->setPosition({30, 0, 0});
                       }},
        StaticMoveCase{"with a new parent, later",
                       [](GameObject* box, GameObject*, GameObject*, GameObject* stranger, const std::function<void()>& step) {
                         // Changes the parent without moving the box, then steps. Only the
                         // stranger's later move shifts it, so the new chain must be the one being
                         // watched.
                         box->transform()->SetParent(stranger->transform());
                         step();
                         stranger->transform()->setPosition({30, 0, 0});
                       }},
        StaticMoveCase{"with a new grandparent, later",
                       [](GameObject*, GameObject* parent, GameObject*, GameObject* stranger, const std::function<void()>& step) {
                         // Here the box keeps its direct parent, and the change happens one level
                         // further up.
                         parent->transform()->SetParent(stranger->transform());
                         step();
                         stranger->transform()->setPosition({30, 0, 0});
                       }}),
    [](const ::testing::TestParamInfo<StaticMoveCase>& info) {
      // Test names may hold only letters, digits and underscores, so spaces and commas are
      // dropped: "with a new parent, later" becomes "withanewparentlater". The labels must stay
      // distinct after that.
      std::string name;
      for (const char* c = info.param.how; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
}  // namespace engine

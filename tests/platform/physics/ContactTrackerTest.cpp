// Pairs that change while their calls are queued or being delivered.
#include <gtest/gtest.h>

#include "support/PhysicsTestWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace testsupport;

namespace engine {
namespace {

class ContactTrackerTest : public PhysicsTest {};

TEST_F(ContactTrackerTest, AColliderSwitchedOffDuringTheDispatchHearsNoneOfItsQueuedCalls) {
  // Both cars start inside the zone, so both enters are queued for the same dispatch; the zone
  // switches the second car off when it hears of the first.
  GameObject* zone = staticBox("Zone", {0, 5, 0}, {6, 2, 6}, true);
  auto* zoneProbe = zone->AddComponent<PhysicsProbe>();
  GameObject* cars[2] = {bodyBox("Car1", {-1, 5, 0}, {1, 1, 1}), bodyBox("Car2", {1, 5, 0}, {1, 1, 1})};
  PhysicsProbe* carProbes[2];
  for (int i = 0; i < 2; ++i) {
    cars[i]->GetComponent<Rigidbody>()->isKinematic = true;
    carProbes[i] = cars[i]->AddComponent<PhysicsProbe>();
  }
  zoneProbe->onEnter = [&cars](Collider* other) {
    if (other->gameObject() == cars[0]) cars[1]->SetActive(false);
  };
  steps(3);
  EXPECT_EQ(zoneProbe->count("enter Car1"), 1);
  EXPECT_EQ(zoneProbe->count("enter Car2"), 0) << "its enter was queued, but it left first";
  EXPECT_EQ(zoneProbe->count("exit Car2"), 0) << "a pair that never entered owes no exit";
  EXPECT_EQ(carProbes[0]->count("enter Zone"), 1);
  EXPECT_TRUE(carProbes[1]->calls.empty());

  // Back in the world it is a new pair: one enter, then stays.
  zoneProbe->onEnter = nullptr;
  cars[1]->SetActive(true);
  steps(3);
  EXPECT_EQ(zoneProbe->count("enter Car2"), 1);
  EXPECT_EQ(carProbes[1]->count("enter Zone"), 1);
  EXPECT_GE(zoneProbe->count("stay Car2"), 1);
}

// With the zone, some manifold always has a trigger in it; without, every manifold of a step can
// be at rest, and such steps are skipped whole.
class RestingPairsTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestingPairsTest, ABodyAsleepOnTheGroundKeepsItsPairsUntilItLeavesThem) {
  const bool zone = GetParam();
  staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  if (zone) staticBox("Zone", {0, 1, 0}, {4, 4, 4}, true);
  GameObject* crate = bodyBox("Crate", {0, 0.6f, 0}, {1, 1, 1}, 20.0f);
  auto* rb = crate->GetComponent<Rigidbody>();
  auto* probe = crate->AddComponent<PhysicsProbe>();
  steps(300);
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(probe->count("collide Ground"), 1);

  // Asleep: the ground pair goes on with no new call, and the zone still says it is inside.
  const int stays = probe->count("stay Zone");
  steps(60);
  EXPECT_EQ(probe->count("collide Ground"), 1);
  EXPECT_EQ(probe->count("stay Zone"), zone ? stays + 60 : 0);

  // Woken and sliding on: the ground pair it kept is not a new one.
  rb->setVelocity({2, 0, 0});
  steps(60);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(crate->transform()->position().x, 0.3f);
  EXPECT_EQ(probe->count("collide Ground"), 1);

  // Asleep again, then lifted off and dropped: the pair ended in the air, landing is a new one.
  steps(300);
  ASSERT_TRUE(rb->IsSleeping());
  crate->transform()->setPosition(crate->transform()->position() + Vector3(0, 0.5f, 0));
  steps(200);
  EXPECT_EQ(probe->count("collide Ground"), 2);

  // A second crate dropped beside the sleeping one meets the ground anew, the first keeps still.
  steps(300);
  ASSERT_TRUE(rb->IsSleeping());
  GameObject* other = bodyBox("Other", {3, 1.5f, 0}, {1, 1, 1}, 20.0f);
  auto* otherProbe = other->AddComponent<PhysicsProbe>();
  steps(120);
  EXPECT_EQ(otherProbe->count("collide Ground"), 1);
  EXPECT_EQ(probe->count("collide Ground"), 2);
  EXPECT_TRUE(rb->IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(Zone, RestingPairsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("InAZone") : std::string("Alone"); });

}  // namespace
}  // namespace engine

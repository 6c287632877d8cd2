/*
 * Builds small scenes of boxes, steps the physics and compares what PhysicsProbe components
 * recorded, as strings such as "enter Crate" or "exit Zone" that name the other object. A probe
 * has to be attached before the steps it should witness, and its list keeps the calls in order of
 * arrival, so tests can check both counts and sequence. Several tests start from parkCrateInZone,
 * which leaves an overlap already reported to both sides; the others lay out their own scene.
 * Sizes are full edge lengths around a centre, which is what the position checks rely on.
 */
#include <gtest/gtest.h>

#include "support/PhysicsTestWorld.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

using namespace testsupport;

namespace engine {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A kinematic crate parked inside a static trigger zone, both with probes.
  void parkCrateInZone() {
    // The zone covers y 4 to 6 and the crate y 4.5 to 5.5, so the crate lies wholly inside and
    // touches no face.
    zone = staticBox("Zone", {0, 5, 0}, {4, 2, 4}, true);
    zoneProbe = zone->AddComponent<PhysicsProbe>();
    crate = bodyBox("Crate", {0, 5, 0}, {1, 1, 1});
    // Without this the crate would fall out of the zone under gravity, and tests could not tell
    // their own exit from that one.
    crate->GetComponent<Rigidbody>()->isKinematic = true;
    crateProbe = crate->AddComponent<PhysicsProbe>();
    steps(3);
    // Both enters are checked here so that a later count of 1 exit, or 2 enters, has a known
    // starting point. ASSERT returns from the function it is in, so the helper must stay void.
    ASSERT_EQ(zoneProbe->count("enter Crate"), 1);
    ASSERT_EQ(crateProbe->count("enter Zone"), 1);
  }
  // Null until parkCrateInZone has run. Tests that build their own scene declare locals of the
  // same names, which hide these.
  GameObject* zone = nullptr;
  GameObject* crate = nullptr;
  PhysicsProbe* zoneProbe = nullptr;
  PhysicsProbe* crateProbe = nullptr;
};

TEST_F(TriggerTest, ABodyFallingThroughAZoneEntersAndExitsOnce) {
  // The zone covers y 4.5 to 5.5 and the crate starts with its underside at 7.5, so it begins
  // outside and must cross both faces.
  GameObject* zone = staticBox("Zone", {0, 5, 0}, {4, 1, 4}, true);
  auto* zoneProbe = zone->AddComponent<PhysicsProbe>();
  GameObject* crate = bodyBox("Crate", {0, 8, 0}, {1, 1, 1});
  auto* crateProbe = crate->AddComponent<PhysicsProbe>();
  steps(240);
  ASSERT_LT(crate->transform()->position().y, 0.0f) << "fell through: triggers do not push";
  // Both sides of the pair must satisfy the same checks, each with the other's name in its
  // strings.
  for (auto [probe, other] : {std::pair{zoneProbe, std::string("Crate")}, std::pair{crateProbe, std::string("Zone")}}) {
    EXPECT_EQ(probe->count("enter " + other), 1);
    EXPECT_EQ(probe->count("exit " + other), 1);
    // A lower bound, since the number of steps spent inside depends on falling speed and step
    // length.
    EXPECT_GE(probe->count("stay " + other), 3);
    // Enter first, exit last, stays in between.
    ASSERT_FALSE(probe->calls.empty());
    EXPECT_EQ(probe->calls.front(), "enter " + other);
    EXPECT_EQ(probe->calls.back(), "exit " + other);
  }
}

TEST_F(TriggerTest, CallsGoToTheColliderObjectAndToItsBodyObject) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneProbe = zone->AddComponent<PhysicsProbe>();
  // The car has the Rigidbody but no collider; the collider sits on its child. This splits the two
  // objects that are told about one contact.
  GameObject* car = GameObject::Create("Car");
  car->transform()->setPosition({0, 0, 0});
  car->AddComponent<Rigidbody>()->isKinematic = true;
  auto* carProbe = car->AddComponent<PhysicsProbe>();
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(car->transform(), false);
  body->AddComponent<BoxCollider>();
  auto* bodyProbe = body->AddComponent<PhysicsProbe>();
  steps(3);
  // The name recorded is that of the collider's object, not of the object holding the Rigidbody.
  EXPECT_EQ(zoneProbe->count("enter Body"), 1) << "the zone hears of the collider that entered";
  EXPECT_EQ(bodyProbe->count("enter Zone"), 1);
  EXPECT_EQ(carProbe->count("enter Zone"), 1) << "the body's object hears too, once";
}

TEST_F(TriggerTest, DisabledComponentsHearNothing) {
  parkCrateInZone();
  crateProbe->setEnabled(false);
  // The enter from parking is already in the list, so silence is measured as no growth rather than
  // as an empty list.
  int before = static_cast<int>(crateProbe->calls.size());
  steps(3);
  EXPECT_EQ(static_cast<int>(crateProbe->calls.size()), before);
  EXPECT_GE(zoneProbe->count("stay Crate"), 3);
}

// Each way a collider can leave the world while inside a trigger sends the exit once.
enum class Leave { DeactivateObject, DestroyObject, DisableCollider, DisableBody, DeactivateTrigger };

// Adds a Leave value to the parked crate scene, so one test body runs once for each way of
// leaving.
class LeaveTest : public TriggerTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTest, SendsTheExitOnce) {
  parkCrateInZone();
  switch (GetParam()) {
    case Leave::DeactivateObject: crate->SetActive(false); break;
    case Leave::DestroyObject: GameObject::Destroy(crate); break;
    case Leave::DisableCollider: crate->GetComponent<BoxCollider>()->setEnabled(false); break;
    case Leave::DisableBody: crate->GetComponent<Rigidbody>()->setEnabled(false); break;
    case Leave::DeactivateTrigger: zone->SetActive(false); break;
  }
  // The extra steps give a repeated exit, or a wrong new enter, the chance to show up in the
  // counts.
  steps(10);
  // The side to check depends on who can still hear: the zone when the crate leaves, the crate
  // when the zone is switched off.
  switch (GetParam()) {
    case Leave::DisableBody:
      // The collider stays as static geometry, which triggers do not see.
      EXPECT_EQ(zoneProbe->count("exit Crate"), 1);
      // Still the one enter from parking: the collider that stays behind must not be reported as a
      // newcomer.
      EXPECT_EQ(zoneProbe->count("enter Crate"), 1);
      break;
    case Leave::DeactivateTrigger:
      EXPECT_EQ(crateProbe->count("exit Zone"), 1);
      EXPECT_EQ(crateProbe->calls.back(), "exit Zone");
      break;
    case Leave::DisableCollider:
      // Its object is still active, so its own components hear the exit as well.
      EXPECT_EQ(crateProbe->count("exit Zone"), 1);
      [[fallthrough]];
    // Covers the deactivated and the destroyed crate. The crate's probe is not read here, because
    // in the destroyed case it went with its object.
    default:
      EXPECT_EQ(zoneProbe->count("exit Crate"), 1);
      EXPECT_EQ(zoneProbe->calls.back(), "exit Crate");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(Leave::DeactivateObject, Leave::DestroyObject, Leave::DisableCollider,
                                           Leave::DisableBody, Leave::DeactivateTrigger));

TEST_F(TriggerTest, AnExitIsSentAtOnceWhenTheColliderLeaves) {
  parkCrateInZone();
  crate->SetActive(false);
  EXPECT_EQ(zoneProbe->count("exit Crate"), 1) << "no step needed";
  // The zone's probe keeps its earlier enter, so coming back raises the count from 1 to 2.
  crate->SetActive(true);
  steps(3);
  EXPECT_EQ(zoneProbe->count("enter Crate"), 2) << "back in: a new enter";
}

TEST_F(TriggerTest, AHandlerThatRemovesTheOtherColliderGetsItsExitInTheSameDispatch) {
  GameObject* coin = staticBox("Coin", {0, 5, 0}, {2, 2, 2}, true);
  auto* coinProbe = coin->AddComponent<PhysicsProbe>();
  GameObject* car = bodyBox("Car", {0, 5, 0}, {1, 1, 1});
  car->GetComponent<Rigidbody>()->isKinematic = true;
  auto* carProbe = car->AddComponent<PhysicsProbe>();
  // Switches the car off from inside the coin's enter call, while the car's own enter is still
  // waiting to be sent.
  coinProbe->onEnter = [](Collider* other) { other->gameObject()->SetActive(false); };
  steps(3);
  // The whole list is compared, so a stay in one of the later steps would fail the test too.
  EXPECT_EQ(coinProbe->calls, (std::vector<std::string>{"enter Car", "exit Car"}));
  EXPECT_TRUE(carProbe->calls.empty()) << "the car was switched off before its turn";
}

TEST_F(TriggerTest, CallsComeInTheOrderCollidersWereEnabled) {
  std::vector<std::string> journal;
  for (const char* name : {"ZoneA", "ZoneB"}) {
    GameObject* z = staticBox(name, {0, 5, 0}, {6, 2, 6}, true);
    z->AddComponent<PhysicsProbe>()->journal = &journal;
  }
  for (const char* name : {"Crate1", "Crate2"}) {
    // Character 5 of the name is its digit, so Crate1 goes to x -1 and Crate2 to x 1. They leave a
    // gap of 1 between them and both fit in the zones, which reach from x -3 to 3.
    GameObject* c = bodyBox(name, {name[5] == '1' ? -1.0f : 1.0f, 5, 0}, {1, 1, 1});
    c->GetComponent<Rigidbody>()->isKinematic = true;
    c->AddComponent<PhysicsProbe>()->journal = &journal;
  }
  steps(2);
  // Two zones times two crates times two sides makes 8 enters; stays may follow. The min keeps the
  // range valid when fewer calls came, so the comparison fails instead of reading past the end.
  std::vector<std::string> enters(journal.begin(), journal.begin() + std::min<size_t>(journal.size(), 8));
  EXPECT_EQ(enters, (std::vector<std::string>{"ZoneA enter Crate1", "Crate1 enter ZoneA", "ZoneA enter Crate2",
                                              "Crate2 enter ZoneA", "ZoneB enter Crate1", "Crate1 enter ZoneB",
                                              "ZoneB enter Crate2", "Crate2 enter ZoneB"}));
}

TEST_F(TriggerTest, AWalkingCharacterAndItsOwnTriggerMeetStaticZones) {
  // A kinematic capsule (the walking driver) with a trigger of its own, walked into a kill zone.
  GameObject* kill = staticBox("KillZone", {5, 1, 0}, {2, 2, 2}, true);
  auto* killProbe = kill->AddComponent<PhysicsProbe>();
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->setPosition({0, 1, 0});
  walker->AddComponent<CapsuleCollider>();
  walker->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* sense = GameObject::Create("Sense");
  sense->transform()->SetParent(walker->transform(), false);
  sense->AddComponent<SphereCollider>()->isTrigger = true;
  auto* senseProbe = sense->AddComponent<PhysicsProbe>();
  // Sixty moves of 0.1 take the walker from x 0 to about 6, and the zone begins at x 4. Stepping
  // after each small move lets the physics see the positions on the way.
  for (int i = 0; i < 60; ++i) {
    walker->transform()->setPosition(walker->transform()->position() + Vector3(0.1f, 0, 0));
    steps(1);
  }
  EXPECT_EQ(killProbe->count("enter Walker"), 1);
  // Two triggers report each other as well, here and in the next check, since the walker's body
  // carries Sense along.
  EXPECT_EQ(killProbe->count("enter Sense"), 1);
  EXPECT_EQ(senseProbe->count("enter KillZone"), 1);
  EXPECT_EQ(senseProbe->count("enter Walker"), 0) << "a body's own colliders never meet";
}

TEST_F(TriggerTest, TurningAFloorIntoATriggerLetsBodiesThrough) {
  GameObject* floor = staticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorProbe = floor->AddComponent<PhysicsProbe>();
  GameObject* crate = bodyBox("Crate", {0, 2, 0}, {1, 1, 1});
  steps(240);
  // The floor's top is at y 0, so a crate of edge 1 rests with its centre at 0.5.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(floorProbe->count("collide Crate"), 1);
  floor->GetComponent<BoxCollider>()->isTrigger = true;
  steps(240);
  // The floor reaches down to y -1, so a centre below -2 means the crate is entirely out and the
  // exit is due.
  EXPECT_LT(crate->transform()->position().y, -2.0f);
  EXPECT_EQ(floorProbe->count("enter Crate"), 1);
  EXPECT_EQ(floorProbe->count("exit Crate"), 1);
}

TEST_F(TriggerTest, StaticGeometryInsideAStaticZoneMakesNoCalls) {
  // The wall lies fully inside the zone, so the silence comes from neither having a body, not from
  // a missed overlap.
  auto* zoneProbe = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<PhysicsProbe>();
  auto* wallProbe = staticBox("Wall", {0, 0, 0}, {1, 1, 1})->AddComponent<PhysicsProbe>();
  steps(5);
  EXPECT_TRUE(zoneProbe->calls.empty());
  EXPECT_TRUE(wallProbe->calls.empty());
}

TEST_F(TriggerTest, LandingGivesOneCollisionEnterToEachSide) {
  GameObject* ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundProbe = ground->AddComponent<PhysicsProbe>();
  GameObject* crate = bodyBox("Crate", {0, 3, 0}, {1, 1, 1}, 3.0f);
  auto* crateProbe = crate->AddComponent<PhysicsProbe>();
  steps(360);  // lands, bounces a little, rests
  // The small bounces must not count as further landings.
  EXPECT_EQ(crateProbe->count("collide Ground"), 1);
  EXPECT_EQ(groundProbe->count("collide Crate"), 1);
  const Collision& c = crateProbe->lastCollision;
  // The collision describes the other party, and the static ground has no body. The ground's own
  // record, checked below, holds the crate's body and the opposite normal.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts[0].normal.y, 0.99f) << "from the ground towards the crate";
  // Fallen 2.5 m: about 7 m/s towards the ground, seen from the crate as the ground coming up.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.3f);
  EXPECT_EQ(groundProbe->lastCollision.rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_LT(groundProbe->lastCollision.contacts[0].normal.y, -0.99f);
}

TEST_F(TriggerTest, CollisionBetweenTwoBodiesReachesBoth) {
  staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* a = bodyBox("A", {-3, 0.5f, 0}, {1, 1, 1});
  GameObject* b = bodyBox("B", {3, 0.5f, 0}, {1, 1, 1});
  auto* pa = a->AddComponent<PhysicsProbe>();
  auto* pb = b->AddComponent<PhysicsProbe>();
  // Both boxes start exactly on the ground; these steps let that contact form before the push.
  steps(2);
  a->GetComponent<Rigidbody>()->setVelocity({12, 0, 0});
  steps(120);
  // The probes may also hear of the ground, so the count is taken by name.
  EXPECT_EQ(pa->count("collide B"), 1);
  EXPECT_EQ(pb->count("collide A"), 1);
}

}  // namespace
}  // namespace engine

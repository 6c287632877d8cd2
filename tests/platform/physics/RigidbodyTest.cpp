/*
 * Drives bodies through forces, velocities, constraints and transform edits, and compares the
 * result with simple mechanics after a known number of steps. A step lasts 1/120 s, so 120 of them
 * make one second. Pushes queue until the next step, whereas velocities that are set can be read
 * back at once; after a step the pose is written to the Transform. Later tests cover which body
 * owns a collider, the errors reported for bad set-ups, and how a resting body falls asleep and is
 * woken.
 */
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/PhysicsTestWorld.h"
#include "platform/io/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace testsupport;

namespace engine {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseBack) {
  GameObject* box = bodyBox("Box", {0, 10, 0}, {1, 1, 1});
  auto* rb = box->GetComponent<Rigidbody>();
  // One second of free fall: speed about 9.81, and height about 10 - 4.905 = 5.095. The tolerances
  // leave room for the error of integrating in steps.
  steps(120);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
  // Fallen about g t^2 / 2, and the Transform shows it.
  EXPECT_NEAR(box->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.1f);
  // Nothing acts along X, so the value must not drift at all.
  EXPECT_FLOAT_EQ(box->transform()->position().x, 0.0f);
}

TEST_F(RigidbodyTest, WithoutGravityItKeepsItsVelocity) {
  auto* rb = bodyBox("Box", {0, 10, 0}, {1, 1, 1})->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  rb->setVelocity({3, 0, 0});
  steps(120);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 3.0f, 0.02f);
  EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
}

TEST_F(RigidbodyTest, DragSlowsBodiesExponentially) {
  auto* rb = bodyBox("Box", {0, 10, 0}, {1, 1, 1})->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->drag = 1.5f;
  rb->setVelocity({10, 0, 0});
  steps(120);
  // After one second at drag 1.5 the speed is 10 * e^-1.5, about 2.23.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-1.5f), 0.05f);
}

// One physics step of a 2 kg body with a push of 4 along X in each mode.
struct ForceCase {
  // How the push of 4 is to be read, and the X velocity it must leave after one step.
  ForceMode mode;
  float expectedVelocity;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepGivesTheVelocityOfItsMode) {
  auto* rb = bodyBox("Box", {0, 10, 0}, {1, 1, 1}, 2.0f)->GetComponent<Rigidbody>();
  rb->useGravity = false;
  steps(1);
  rb->AddForce({4, 0, 0}, GetParam().mode);
  // AddForce only queues the push, so the velocity read before the next step is still the old one.
  EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f) << "pushes wait for the step";
  steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-5f);
  // A second step without a new push shows that the queue was emptied; a push left in it would add
  // to the speed again.
  steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-5f) << "a push acts once";
}

// Force and Impulse divide by the mass of 2, and Force and Acceleration are also spread over the
// 1/120 s step. That gives about 0.0167 for Force, 0.0333 for Acceleration, 2 for Impulse and 4
// for VelocityChange.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2.0f / 120.0f},
                                           ForceCase{ForceMode::Acceleration, 4.0f / 120.0f},
                                           ForceCase{ForceMode::Impulse, 4.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

TEST_F(RigidbodyTest, TorqueSpinsAndRelativeForceFollowsTheBody) {
  GameObject* box = bodyBox("Box", {0, 10, 0}, {1, 1, 1});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->useGravity = false;
  box->transform()->setRotation(Euler(0, 90, 0));  // local forward is world right
  steps(1);
  // Pushes along the body's own +Z, which the 90 degree heading has turned to world +X, so the
  // speed must appear in x and not in z.
  rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
  // In this mode the torque is the change of spin itself, so neither mass nor the box's inertia
  // enters the expected 2.
  rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-3f);
}

// Every constraint set must hold exactly the axes it names and leave the others free.
class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConstraintTest, FreezesExactlyTheNamedAxes) {
  // The parameter is the raw bit set, which allows combinations that have no enumerator of their
  // own.
  auto constraints = static_cast<RigidbodyConstraints>(GetParam());
  GameObject* box = bodyBox("Box", {1, 10, 2}, {1, 2, 3});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->constraints = constraints;
  const Vector3 start = box->transform()->position();
  steps(1);
  for (int i = 0; i < 60; ++i) {
    // Forces are used up by each step and so are given again every time. Each axis needs a net
    // push, or a free axis could look frozen. With a mass of 1, Y gets 3 - 9.81 = -6.81, and half
    // a second moves the box about 0.6, -0.85 and -0.5, well past the 0.05 limit below.
    rb->AddForce({5, 3, -4});  // plus gravity along Y
    rb->AddTorque({2, -3, 4});
    steps(1);
  }
  const Vector3 p = box->transform()->position();
  const Vector3 w = rb->angularVelocity();
  const RigidbodyConstraints position[3] = {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                            RigidbodyConstraints::FreezePositionZ};
  const RigidbodyConstraints rotation[3] = {RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                            RigidbodyConstraints::FreezeRotationZ};
  for (int axis = 0; axis < 3; ++axis) {
    if (hasConstraint(constraints, position[axis])) {
      // Exact equality, because a frozen axis must not creep even by rounding.
      EXPECT_EQ(p[axis], start[axis]) << "position axis " << axis << " moved";
      EXPECT_EQ(rb->velocity()[axis], 0.0f);
    } else {
      EXPECT_GT(std::fabs(p[axis] - start[axis]), 0.05f) << "position axis " << axis << " is stuck";
    }
    if (hasConstraint(constraints, rotation[axis]))
      EXPECT_EQ(w[axis], 0.0f) << "turns about axis " << axis;
    else
      EXPECT_GT(std::fabs(w[axis]), 0.1f) << "cannot turn about axis " << axis;
  }
}

// Sums of single bits: 2, 4 and 8 freeze position X, Y and Z, and 16, 32 and 64 freeze rotation X,
// Y and Z. So 14 is all positions, 112 all rotations, 126 everything and 0 nothing; 82 is 2 + 16 +
// 64.
INSTANTIATE_TEST_SUITE_P(Sets, ConstraintTest,
                         ::testing::Values(0, 2, 4, 8, 16, 32, 64, 14, 112, 126,
                                           82,    // position X, rotation X and Z: the usual finish glide
                                           88));  // position Z, rotation X and Z

TEST_F(RigidbodyTest, TurningOnlyAboutYKeepsPitchAndBank) {
  auto* rb = bodyBox("Box", {0, 10, 0}, {1, 1, 1})->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->constraints = static_cast<RigidbodyConstraints>(82);
  // Spin is asked for about all three axes, and only the Y part may survive the constraints.
  rb->setAngularVelocity({3, 2, -1});
  steps(120);
  Vector3 e = rb->transform()->eulerAngles();
  // Euler angles read back in 0 to 360, so a tiny negative tilt would show as nearly 360.
  // DeltaAngle measures it as the small angle it is.
  EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0.0f, 1e-3f);
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(e.y, 0)), 10.0f);
}

TEST_F(RigidbodyTest, RespawnLeavesZeroVelocity) {
  staticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
  GameObject* car = bodyBox("Car", {0, 3, 0}, {2, 1, 4}, 1200.0f);
  auto* rb = car->GetComponent<Rigidbody>();
  rb->setVelocity({30, 5, 12});
  rb->setAngularVelocity({1, 2, 3});
  steps(30);
  // Makes sure there is real motion to lose; with a car already at rest the checks below would
  // prove nothing.
  ASSERT_GT(glm::length(rb->velocity()), 10.0f);

  // What a respawn does: place at the spawn point, stop.
  car->transform()->setPosition({50, 1, 50});
  // Pose and velocities all change with no step in between, so the next step has to take over both
  // together.
  car->transform()->setRotation(Euler(0, 45, 0));
  rb->setVelocity(Vec3::zero);
  rb->setAngularVelocity(Vec3::zero);
  EXPECT_EQ(rb->velocity(), Vec3::zero);
  EXPECT_EQ(rb->angularVelocity(), Vec3::zero);

  steps(1);
  // Only one step of gravity since the respawn, no trace of the old motion.
  EXPECT_EQ(rb->velocity().x, 0.0f);
  // Exact zero is possible because the car starts half a unit above the ground and touches nothing
  // during this step.
  EXPECT_EQ(rb->velocity().z, 0.0f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-4f);
  EXPECT_LT(glm::length(rb->angularVelocity()), 1e-6f);
  EXPECT_NEAR(car->transform()->position().x, 50.0f, 1e-5f);
  EXPECT_NEAR(car->transform()->position().z, 50.0f, 1e-5f);
  EXPECT_TRUE(Approximately(car->transform()->rotation(), Euler(0, 45, 0), 1e-3f));
  // It settles on the ground there.
  steps(240);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  // The car is 1 high and the ground's top is y = 0, so its centre comes to rest at 0.5.
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ABodyLandsOnTheGroundAndRests) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->setPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = ball->AddComponent<Rigidbody>();
  // Three seconds, enough to fall from 5 and settle with the centre one radius above the ground.
  steps(360);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* pusher = bodyBox("Pusher", {-3, 1, 0}, {1, 2, 4});
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  steps(30);
  for (int i = 0; i < 120; ++i) {
    // Moves of 0.05 per step add up to 6 over 120 steps, from -3 to 3. The body has to derive its
    // push from this change of pose, as no velocity is set.
    pusher->transform()->setPosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
    steps(1);
  }
  // The pusher went exactly where its Transform was moved, gravity or not.
  EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform()->position().y, 1.0f, 1e-6f);
  // The pusher's front face ends at 3.5, so a crate that had been passed through would be left
  // behind it.
  EXPECT_GT(crate->transform()->position().x, 3.0f);
}

TEST_F(RigidbodyTest, ColliderOnAChildMovesWithTheBody) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* root = GameObject::Create("Root");
  root->transform()->setPosition({0, 3, 0});
  root->AddComponent<Rigidbody>();
  GameObject* child = GameObject::Create("Shape");
  child->transform()->SetParent(root->transform(), false);
  child->transform()->setLocalPosition({0, -0.5f, 0});
  child->AddComponent<BoxCollider>();
  // Ownership follows the hierarchy and can be asked before the first step.
  EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
  steps(360);
  // The child's box rests on the ground, so the root sits half a box above it plus the offset.
  EXPECT_NEAR(root->transform()->position().y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, DisablingTheBodyMakesItsCollidersStatic) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* box = bodyBox("Box", {0, 3, 0}, {1, 1, 1});
  steps(10);
  // Switched off in mid-fall, so that any further motion would show.
  box->GetComponent<Rigidbody>()->setEnabled(false);
  float y = box->transform()->position().y;
  EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  steps(30);
  // The height must match exactly: without its body the box is no longer moved by gravity.
  EXPECT_EQ(box->transform()->position().y, y);
  // A ray still meets it, now as level geometry.
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, 20));
}

// ---- set-up errors ----

TEST_F(RigidbodyTest, NegativeMassIsAnErrorNamingObjectAndField) {
  GameObject* root = GameObject::Create("Car");
  // The invalid mass is accepted here and only reported by validate() and at the next step.
  GameObject* body = bodyBox("Body", {0, 0, 0}, {1, 1, 1}, -5.0f);
  // Given a parent so that the logged name is a path, "Car/Body", and not just the object's own
  // name.
  body->transform()->SetParent(root->transform());
  auto* rb = body->GetComponent<Rigidbody>();
  EXPECT_NE(rb->validate().find("Rigidbody.mass: must not be negative"), std::string::npos) << rb->validate();
  LogCapture log;
  steps(1);
  EXPECT_EQ(log.count(LogLevel::Error, "Car/Body: Rigidbody.mass: must not be negative (is -5)"), 1);
}

TEST_F(RigidbodyTest, ABodyWithoutAColliderIsAnError) {
  GameObject* root = GameObject::Create("Crate");
  auto* rb = root->AddComponent<Rigidbody>();
  EXPECT_NE(rb->validate().find("Rigidbody.colliders: the body has no collider"), std::string::npos) << rb->validate();
  LogCapture log;
  steps(1);
  EXPECT_EQ(log.count(LogLevel::Error, "Crate: Rigidbody.colliders: the body has no collider"), 1);
  // A collider further down counts, unless it belongs to a nearer body.
  GameObject* child = GameObject::Create("Lid");
  child->transform()->SetParent(root->transform());
  child->AddComponent<BoxCollider>();
  // The child's collider now counts for the crate, and validate() returns an empty text when it
  // finds nothing wrong.
  EXPECT_EQ(rb->validate(), "");
  // The lid's own body is nearer to the collider and takes it over, which leaves the crate without
  // one again.
  child->AddComponent<Rigidbody>();
  EXPECT_NE(rb->validate(), "");
}

// A box settled on the ground falls asleep; each way game code or another body can move it
// wakes it, so it moves at once rather than staying frozen in the air or in place.
struct WakeCase {
  const char* name;
  // Gets the sleeping body and does one thing that should wake it; it may also create other
  // objects.
  std::function<void(Rigidbody&)> act;
};

class SleepTest : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {
 protected:
  // Returns the body after three seconds on the ground. The crate starts exactly on the surface,
  // its centre half its height above y = 0, so it has no drop to recover from.
  Rigidbody* settledBox() {
    staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // On an empty holder, as a level's props sit under their group's object.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 40.0f);
    crate->transform()->SetParent(holder->transform());
    auto* rb = crate->GetComponent<Rigidbody>();
    steps(360);
    return rb;
  }
};

TEST_P(SleepTest, ASettledBodySleepsAndWakesWhenMoved) {
  Rigidbody* rb = settledBox();
  ASSERT_TRUE(rb->IsSleeping()) << "at rest for three seconds";
  // Position and rotation are both kept, since a torque may turn the crate without carrying it
  // anywhere.
  const Vector3 before = rb->position();
  const Quaternion turnedBefore = rb->rotation();
  GetParam().act(*rb);
  // Half a second is short enough to find the body still awake: a crate lifted to y = 3 needs
  // about 0.7 s to fall back.
  steps(60);
  EXPECT_FALSE(rb->IsSleeping());
  // The absolute value is needed because q and -q are the same rotation. A dot product below
  // 0.9999 means a turn of more than about 1.6 degrees.
  const bool moved = glm::length(rb->position() - before) > 0.01f ||
                     std::fabs(glm::dot(rb->rotation(), turnedBefore)) < 0.9999f;
  EXPECT_TRUE(moved) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SleepTest,
    ::testing::Values(WakeCase{"force", [](Rigidbody& rb) { rb.AddForce({0, 0, 4000}); }},
                      WakeCase{"impulse", [](Rigidbody& rb) { rb.AddForce({0, 0, 80}, ForceMode::Impulse); }},
                      WakeCase{"torque", [](Rigidbody& rb) { rb.AddTorque({0, 400, 0}, ForceMode::Impulse); }},
                      WakeCase{"velocity", [](Rigidbody& rb) { rb.setVelocity({0, 0, 2}); }},
                      WakeCase{"teleport up", [](Rigidbody& rb) { rb.setPosition({0, 3, 0}); }},
                      WakeCase{"transform moved up", [](Rigidbody& rb) { rb.transform()->setPosition({0, 3, 0}); }},
                      WakeCase{"holder moved up", [](Rigidbody& rb) { rb.transform()->parent()->setPosition({0, 3, 0}); }},
                      WakeCase{"gravity off, pushed", [](Rigidbody& rb) {
                        // Turning gravity off gives no motion by itself, so the case adds a slow
                        // upward velocity to have something to measure.
                        rb.useGravity = false;
                        rb.setVelocity({0, 1, 0});
                      }},
                      WakeCase{"hit by a body", [](Rigidbody&) {
                        GameObject* ball = GameObject::Create("Ball");
                        // The small box has to cross the gap from its face at -2.75 to the crate's
                        // at -0.5. At speed 8 that takes about 0.28 s, or 34 of the 60 steps, so
                        // the hit comes in time.
                        ball->transform()->setPosition({-3, 0.5f, 0});
                        ball->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
                        auto* rb = ball->AddComponent<Rigidbody>();
                        rb->mass = 40;
                        rb->useGravity = false;
                        rb->setVelocity({8, 0, 0});
                      }}),
    [](const auto& info) {
      // Replaces each character not allowed in a test name by an underscore, so "teleport up"
      // becomes "teleport_up".
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(RigidbodyTest, ABodyWithNoSleepThresholdStaysAwake) {
  staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* rb = bodyBox("Chassis", {0, 0.5f, 0}, {1, 1, 1}, 40.0f)->GetComponent<Rigidbody>();
  // Set before the first step, so the body never has a threshold to fall below while it settles.
  rb->sleepThreshold = 0;
  steps(360);
  EXPECT_FALSE(rb->IsSleeping());
  // Changed while the body is already at rest, so the new value has to reach the running
  // simulation without recreating the body here.
  rb->sleepThreshold = 0.005f;
  steps(360);
  EXPECT_TRUE(rb->IsSleeping()) << "a threshold set later lets it sleep";
}

}  // namespace
}  // namespace engine

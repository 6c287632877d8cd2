#include <cmath>

#include <gtest/gtest.h>

#include "platform/character/Animator.h"
#include "platform/character/NavMeshObstacle.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float yawOf(const Transform* t) { return t->eulerAngles().y; }
float flatDistance(Vector3 a, Vector3 b) {
  a.y = b.y = 0;
  return Magnitude(a - b);
}

class Walking : public ::testing::Test {
 protected:
  /// A driver as the scenes build one: capsule, dynamic body, movement, input, obstacle, animator.
  GameObject* makeDriver(const Vector3& at, bool withBody = true) {
    GameObject* go = GameObject::Create("Driver");
    go->transform()->setPosition(at);
    if (withBody) {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->radius = 0.3f;
      capsule->height = 1.8f;
      capsule->center = {0, 0.9f, 0};
      capsule->friction = 0;
      go->AddComponent<Rigidbody>()->mass = 70;
    }
    character = go->AddComponent<ThirdPersonCharacter>();
    go->AddComponent<NavMeshObstacle>();
    go->AddComponent<Animator>()->setController(engine.assets().load<AnimatorController>("Driver"));
    return go;
  }
  GameObject* box(const char* name, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  /// Steers the character straight at `target` until it is within 0.2 m; returns the frames taken.
  int walkTo(const Vector3& target, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Vector3 to = target - character->transform()->position();
      to.y = 0;
      if (Magnitude(to) < 0.2f) return i;
      character->Move(Normalized(to));
      engine.step(kFrame);
    }
    return -1;
  }

  Engine engine;
  ThirdPersonCharacter* character = nullptr;
};

TEST_F(Walking, ABareCharacterTurnsThenWalksToAPoint) {
  makeDriver({0, 0, 0}, false);
  engine.step(kFrame);
  // The point is behind and to the right: the character first turns on the spot.
  const Vector3 target{6, 0, -8};  // 10 m away
  character->Move(Normalized(target));
  engine.step(kFrame);
  EXPECT_LT(character->forwardAmount(), 0) << "facing away";
  EXPECT_LT(flatDistance(character->transform()->position(), Vec3::zero), 1e-4f) << "no walking while facing away";
  int frames = walkTo(target, 600);
  ASSERT_GT(frames, 0) << "never arrived";
  // 10 m at 3.5 m/s is about 2.9 s, plus the turn.
  EXPECT_LT(frames * kFrame, 4.0f);
  float wanted = WrapAngle(std::atan2(6.0f, -8.0f) * Mathf::Rad2Deg);
  EXPECT_NEAR(Mathf::DeltaAngle(yawOf(character->transform()), wanted), 0, 2);
  EXPECT_EQ(character->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).motion, "Run");
  character->Move({0, 0, 0});
  engine.run(2, kFrame);
  EXPECT_EQ(character->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).motion, "Idle");
}

TEST_F(Walking, OnTheGroundTheBodyWalksAndAWallStopsIt) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  box("Wall", {0, 1, 6}, {10, 2, 0.5f});
  makeDriver({0, 0.05f, 0});
  engine.run(30, kFrame);  // settle on the ground
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->transform()->position().y, 0, 0.06f);

  // Walk to a point beside the wall: it gets there on the ground.
  ASSERT_GT(walkTo({4, 0, 3}, 600), 0);
  EXPECT_NEAR(character->transform()->position().y, 0, 0.06f);

  // Walk into the wall: it stops in front of it (wall face at z 5.75, capsule radius 0.3).
  for (int i = 0; i < 180; ++i) {
    character->Move(Vec3::forward);
    engine.step(kFrame);
  }
  float z = character->transform()->position().z;
  EXPECT_LT(z, 5.75f - 0.25f);
  EXPECT_GT(z, 5.0f) << "it walked up to the wall";
  EXPECT_NEAR(Mathf::DeltaAngle(yawOf(character->transform()), 0), 0, 1) << "still upright and facing it";
  EXPECT_NEAR(character->transform()->up().y, 1, 1e-3);
}

TEST_F(Walking, ItWalksUpARampOntoAPlatform) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  // A 15 degree ramp rising along +Z from the ground to a platform 2 m up.
  GameObject* ramp = box("Ramp", {0, 0, 0}, {4, 0.2f, 8});
  ramp->transform()->setRotation(AngleAxis(-15, Vec3::right));
  Vector3 low = ramp->transform()->TransformPoint({0, 0, -4}), high = ramp->transform()->TransformPoint({0, 0, 4});
  ASSERT_GT(high.y, low.y);
  ramp->transform()->setPosition(ramp->transform()->position() - low + Vector3(0, -0.1f, 4));
  high = ramp->transform()->TransformPoint({0, 0.1f, 4});
  box("Platform", {0, high.y - 0.5f, high.z + 3}, {4, 1, 6});
  makeDriver({0, 0.05f, 0});
  engine.run(20, kFrame);
  ASSERT_GT(walkTo({0, 0, high.z + 2}, 900), 0) << "stuck on the ramp at " << character->transform()->position().z;
  EXPECT_NEAR(character->transform()->position().y, high.y, 0.1f) << "on the platform";
  EXPECT_TRUE(character->isGrounded());
}

TEST_F(Walking, OffAnEdgeItFallsAndTheAnimatorKnows) {
  box("Ledge", {0, 1.5f, 0}, {4, 1, 4});  // top at y 2, edge at z 2
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  makeDriver({0, 2.05f, 0});
  engine.run(20, kFrame);
  ASSERT_TRUE(character->isGrounded());
  bool sawAirborne = false;
  for (int i = 0; i < 240; ++i) {
    character->Move(Vec3::forward);
    engine.step(kFrame);
    if (character->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Airborne")) sawAirborne = true;
  }
  EXPECT_TRUE(sawAirborne);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->transform()->position().y, 0, 0.06f) << "landed on the floor";
  EXPECT_GT(character->transform()->position().z, 2.3f);
}

TEST_F(Walking, ThePlayersKeysWalkItRelativeToTheCamera) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* driver = makeDriver({0, 0.05f, 0});
  driver->AddComponent<ThirdPersonUserControl>();
  engine.run(10, kFrame);
  Input::get().queue(InputEvent::keyDown(KeyCode::W));
  engine.run(90, kFrame);
  Vector3 p = driver->transform()->position();
  EXPECT_GT(p.z, 2.0f) << "no camera: forward is +Z";
  EXPECT_NEAR(p.x, 0, 0.05f);

  // A main camera looking along +X: W now walks along +X.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->setRotation(Euler(20, 90, 0));
  Vector3 before = driver->transform()->position();
  engine.run(120, kFrame);
  Vector3 moved = driver->transform()->position() - before;
  EXPECT_GT(moved.x, 2.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(yawOf(driver->transform()), 90), 0, 2);

  // Switched off as the boarding does it: no more walking, the body kinematic.
  driver->GetComponent<ThirdPersonUserControl>()->setEnabled(false);
  character->setEnabled(false);
  driver->GetComponent<Rigidbody>()->isKinematic = true;
  before = driver->transform()->position();
  engine.run(60, kFrame);
  EXPECT_LT(flatDistance(driver->transform()->position(), before), 0.05f);
}

}  // namespace

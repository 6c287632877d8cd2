/*
 * Loads a scene from the test data folder, checks that the driver in it came out with its
 * components and values, then steers it through the shared input controls. Position and animator
 * state are read back after the engine has run, so data, input, movement and animation are tested
 * as one chain.
 */
#include <gtest/gtest.h>

#include "platform/character/Animator.h"
#include "platform/character/NavMeshObstacle.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The walking driver as level data describes it, driven by the on-screen stick.
TEST(WalkingDriverScene, LoadsFromDataAndWalksOnTheStick) {
  Engine engine;
  engine.scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
  engine.scenes().loadNow("WalkingDriver");
  engine.run(10, kFrame);
  GameObject* driver = GameObject::Find("Driver");
  ASSERT_NE(driver, nullptr);
  auto* character = driver->GetComponent<ThirdPersonCharacter>();
  ASSERT_NE(character, nullptr);
  // Differs from the default speed of a character made in code, so it shows that the scene's value
  // was applied.
  EXPECT_FLOAT_EQ(character->moveSpeed, 2.5f);
  ASSERT_NE(driver->GetComponent<ThirdPersonUserControl>(), nullptr);
  ASSERT_NE(driver->GetComponent<NavMeshObstacle>(), nullptr);
  auto* animator = driver->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->controller, nullptr);
  EXPECT_EQ(animator->controller->name(), "Driver");
  EXPECT_EQ(driver->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeRotation)
      << "the capsule is kept upright";

  // Full stick to the right for two seconds: the driver turns right and walks along +X.
  Input::controls().setStick({1, 0});
  // At 2.5 m/s two seconds cover at most 5 m; the bound of 3 leaves time for the turn.
  engine.runFor(2, kFrame);
  Vector3 p = driver->transform()->position();
  EXPECT_GT(p.x, 3.0f);
  EXPECT_NEAR(p.y, 0, 0.06f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).motion, "Run");
  // The stick keeps its last value from frame to frame, so it has to be centred before the driver
  // can come to rest.
  Input::controls().setStick({0, 0});
  engine.run(3, kFrame);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).motion, "Idle");
}

}  // namespace

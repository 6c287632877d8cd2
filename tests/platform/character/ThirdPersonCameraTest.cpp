/*
 * Steps a real engine and compares transforms to check where a camera rig settles around its
 * target and how it gets there. The expected places are built from the camera's own distance and
 * height fields, so they follow the defaults. Each test makes its Engine before it creates
 * objects.
 */
#include <gtest/gtest.h>

#include "platform/character/ThirdPersonCamera.h"
#include "platform/core/Core.h"

using namespace engine;

namespace {

TEST(ThirdPersonCamera, SnapsBehindItsTargetThenFollowsWithLagAndLooksAtIt) {
  Engine e;
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->setPosition({10, 0, 0});
  walker->transform()->setEulerAngles({0, 90, 0});  // facing +X
  auto* cam = GameObject::Create("Cam")->AddComponent<ThirdPersonCamera>();
  cam->turnDamping = 4.0f;  // swings round after the walker's heading
  cam->target = walker->transform();
  e.step(1.0f / 60);
  // Behind along the heading (-X), at its height.
  EXPECT_TRUE(Approximately(cam->transform()->position(), Vector3(10 - cam->distance, cam->height, 0), 1e-3f));
  // The walker moves on: the rig lags, then closes in.
  walker->transform()->setPosition({20, 0, 0});
  e.step(1.0f / 60);
  // The walker jumped 10 m in one frame, so a rig that snapped again would leave a gap near 0
  // here.
  float firstGap = Magnitude(cam->transform()->position() - Vector3(20 - cam->distance, cam->height, 0));
  EXPECT_GT(firstGap, 1.0f);
  e.run(180, 1.0f / 60);
  EXPECT_TRUE(Approximately(cam->transform()->position(), Vector3(20 - cam->distance, cam->height, 0), 1e-2f));
  Vector3 look = Normalized(Vector3(20, cam->lookHeight, 0) - cam->transform()->position());
  // A dot product of 0.9999 allows about 0.8 degrees between the two directions.
  EXPECT_GT(glm::dot(cam->transform()->forward(), look), 0.9999f);
}

TEST(ThirdPersonCamera, WithoutTurnDampingItKeepsItsOwnHeadingWhateverTheWalkerDoes) {
  Engine e;
  GameObject* walker = GameObject::Create("Walker");
  auto* cam = GameObject::Create("Cam")->AddComponent<ThirdPersonCamera>();
  // The 10 degree pitch must not tilt the offset: the expected place still has the full height and
  // distance, laid out along the yaw alone.
  cam->transform()->setEulerAngles({10, 0, 0});  // looking along +Z
  cam->target = walker->transform();
  e.step(1.0f / 60);
  EXPECT_TRUE(Approximately(cam->transform()->position(), Vector3(0, cam->height, -cam->distance), 1e-3f));
  walker->transform()->setEulerAngles({0, 90, 0});
  e.run(120, 1.0f / 60);
  EXPECT_TRUE(Approximately(cam->transform()->position(), Vector3(0, cam->height, -cam->distance), 1e-3f));
}

TEST(ThirdPersonCamera, WithoutATargetTheRigStaysWhereItIs) {
  Engine e;
  auto* cam = GameObject::Create("Cam")->AddComponent<ThirdPersonCamera>();
  cam->transform()->setPosition({1, 2, 3});
  e.run(10, 1.0f / 60);
  EXPECT_TRUE(Approximately(cam->transform()->position(), Vector3(1, 2, 3)));
}

}  // namespace

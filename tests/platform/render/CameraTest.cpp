/*
 * Checks how cameras are chosen, ordered and projected, using real game objects in a fresh engine
 * for each test. The camera helper makes an object with a tag and depth, and the tests then
 * enable, disable or destroy it and ask the static Camera lookups or the built RenderFrame for the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  Camera* camera(const std::string& name, const std::string& tag, float depth = 0) {
    GameObject* go = GameObject::Create(name);
    go->setTag(tag);
    auto* c = go->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
  // Made anew with the fixture, which is why main() can be expected to start out null.
  Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = camera("Minimap", "Untagged");
  Camera* first = camera("Player cam", "MainCamera");
  Camera* second = camera("Cutscene cam", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "an inactive or disabled camera is not main; an untagged one never is";
  first->setEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  // The second camera is still inactive, so nothing can take over and null is the right answer
  // even before the step.
  GameObject::Destroy(first->gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "a camera being destroyed is no longer main";
  engine.step(1.0f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)other;
}

// The cameras are created out of depth order, so creation order alone would not pass.
TEST_F(CameraTest, EveryEnabledCameraDrawsLowestDepthFirst) {
  Camera* ui = camera("Overlay", "Untagged", 5);
  Camera* world = camera("World", "MainCamera", -1);
  Camera* off = camera("Off", "Untagged", 0);
  off->setEnabled(false);
  Camera* mid = camera("Mid", "Untagged", 0);
  RenderFrame frame = RenderSystem::get().buildFrame();
  ASSERT_EQ(frame.views.size(), 3u);
  EXPECT_EQ(frame.views[0].depth, -1);
  EXPECT_EQ(frame.views[1].depth, 0);
  EXPECT_EQ(frame.views[2].depth, 5);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, mid, ui}));
}

TEST_F(CameraTest, WorldToScreenLooksAlongPlusZWithYUp) {
  Camera* c = camera("cam", "MainCamera");
  c->transform()->setPosition({0, 0, -10});
  // The origin is straight ahead, so it lands at half of 1280 by 720, and z is the distance of 10
  // in front of the camera.
  Vector3 ahead = c->WorldToScreenPoint({0, 0, 0}, 1280, 720);
  EXPECT_NEAR(ahead.x, 640, 1e-3);
  EXPECT_NEAR(ahead.y, 360, 1e-3);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  Vector3 rightUp = c->WorldToScreenPoint({1, 1, 0}, 1280, 720);
  EXPECT_GT(rightUp.x, 640) << "+X is to the right";
  EXPECT_LT(rightUp.y, 360) << "+Y is up (smaller screen y)";
  c->transform()->setEulerAngles({0, 90, 0});  // now looking along +X
  // This point is level with the camera along Z, so its depth becomes positive only through the
  // turn.
  EXPECT_GT(c->WorldToScreenPoint({10, 0, -10}, 1280, 720).z, 0);
}

}  // namespace

// The driver in each shipped car: seated on the car's seat point, every driver model's head is
// under the car's roof and above its doors (seen through the glass, not through the roof), and
// the body stays within the car's sides. And a walking driver strides, a standing one does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gameplay/CarComponents.h"
#include "gameplay/DriverPose.h"
#include "platform/character/Animator.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneBuild.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "support/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

struct Box {
  Vector3 lo{1e9f}, hi{-1e9f};
};

// The world-space box round what a renderer draws.
Box drawnBounds(engine::GameObject* o) {
  Box b;
  auto* r = o->GetComponent<engine::MeshRenderer>();
  if (!r || !r->modelMesh()) return b;
  auto mesh = r->modelMesh();
  engine::Matrix4 m = o->transform()->localToWorldMatrix();
  for (const engine::MeshVertex& v : mesh->data.vertices) {
    Vector3 p(m * engine::Vector4(v.position, 1));
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

std::vector<std::string> carPrefabs() {
  std::vector<std::string> cars;
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "prefabs")) {
    std::ifstream in(e.path());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("\"CarComponents\"") != std::string::npos) cars.push_back(e.path().stem().string());
  }
  std::sort(cars.begin(), cars.end());
  return cars;
}

std::vector<std::string> driverModels() {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "models" / "drivers"))
    found.push_back("models/drivers/" + e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

class SeatedDriverTest : public testsupport::GameRunFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(SeatedDriverTest, EveryDriverSitsInsideUnderTheRoof) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* car = engine::SceneBuild::instantiatePrefab(*eng, GetParam(), nullptr);
  ASSERT_NE(car, nullptr);
  car->transform()->setPosition({0, 40, -300});
  car->transform()->setRotation(engine::Identity());
  auto* seats = car->GetComponent<CarComponents>();
  ASSERT_NE(seats, nullptr);
  ASSERT_NE(seats->sitPoint.get(), nullptr);
  // The painted body, wherever the car's look puts it.
  engine::GameObject* paint = nullptr;
  for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->gameObject()->name() == "Paint" && r->node == "Body") paint = r->gameObject();
  ASSERT_NE(paint, nullptr);

  for (const std::string& model : driverModels()) {
    SCOPED_TRACE(model);
    engine::GameObject* driver = engine::SceneBuild::instantiatePrefab(*eng, "Driver", nullptr);
    auto* pose = driver->GetComponent<DriverPose>();
    ASSERT_NE(pose, nullptr);
    pose->model = eng->assets().load<engine::Model>(model);
    pose->Awake();
    driver->transform()->SetParent(seats->sitPoint.get()->transform(), false);
    driver->transform()->setLocalPosition({0, 0, 0});
    driver->transform()->setLocalRotation(engine::Identity());
    auto* animator = driver->GetComponent<engine::Animator>();
    animator->SetFloat("CarStatus", 4);
    animator->Play("Drive Car", 0);
    pose->LateUpdate();

    Box body = drawnBounds(paint);
    Box head = drawnBounds(pose->head.get()->gameObject());
    float carY = paint->transform()->position().y;  // the model's axle height
    EXPECT_LT(head.hi.y, body.hi.y - 0.02f) << "through the roof";
    EXPECT_GT(head.lo.y, carY + 0.35f) << "hidden below the doors";
    for (engine::Transform* part : {pose->head.get(), pose->armL.get(), pose->armR.get(), pose->legL.get()}) {
      Box b = drawnBounds(part->gameObject());
      EXPECT_GT(b.lo.x, body.lo.x) << part->gameObject()->name();
      EXPECT_LT(b.hi.x, body.hi.x) << part->gameObject()->name();
      EXPECT_GT(b.lo.z, body.lo.z) << part->gameObject()->name();
      EXPECT_LT(b.hi.z, body.hi.z) << part->gameObject()->name();
    }
    engine::GameObject::Destroy(driver);
    step();
  }
}

INSTANTIATE_TEST_SUITE_P(Content, SeatedDriverTest, ::testing::ValuesIn(carPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class WalkingDriverTest : public testsupport::GameRunFixture {};

TEST_F(WalkingDriverTest, StridesWithItsSpeedAndStandsStillWhenStopped) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* driver = engine::SceneBuild::instantiatePrefab(*eng, "Driver", nullptr);
  auto* pose = driver->GetComponent<DriverPose>();
  auto* animator = driver->GetComponent<engine::Animator>();
  // The pose alone: nothing else sets the animator's parameters.
  driver->GetComponent<engine::ThirdPersonCharacter>()->setEnabled(false);
  driver->GetComponent<engine::ThirdPersonUserControl>()->setEnabled(false);
  animator->Play("Grounded", 0);
  auto widest = [&](float forward) {
    float most = 0, least = 0;
    for (int i = 0; i < 90; ++i) {
      animator->SetFloat("Forward", forward);
      pose->LateUpdate();
      engine::Vector3 foot = pose->legL.get()->rotation() * engine::Vector3(0, -1, 0);
      most = std::max(most, foot.z);
      least = std::min(least, foot.z);
      eng->run(1, kFrame);
    }
    return std::make_pair(least, most);
  };
  auto [stillBack, stillFore] = widest(0);
  EXPECT_LT(stillFore - stillBack, 0.05f);
  auto [walkBack, walkFore] = widest(0.5f);
  auto [runBack, runFore] = widest(1);
  EXPECT_LT(walkBack, -0.15f) << "the foot goes back";
  EXPECT_GT(walkFore, 0.15f) << "and forward";
  EXPECT_GT(runFore - runBack, walkFore - walkBack) << "a longer stride running";
}

}  // namespace

// The coins of a shipped level are drawn from their far model once they are a few pixels on
// screen: every coin the frame carries has it, and at the distance where it takes over the two
// coins have the same outline to within a fraction of a pixel and the same shades of gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Assets.h"
#include "platform/render/DetailLevel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSystem.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::GameObject;
using engine::PartedMesh;
using engine::Vector3;

// How far the mesh reaches in the direction at `angle` radians in its XY plane (the coin's face).
float reach(const PartedMesh& mesh, float angle) {
  float best = -1e9f;
  for (const engine::MeshVertex& v : mesh.data.vertices)
    best = std::max(best, v.position.x * std::cos(angle) + v.position.y * std::sin(angle));
  return best;
}

std::set<std::pair<float, float>> colours(const PartedMesh& mesh) {
  std::set<std::pair<float, float>> cells;
  for (const engine::MeshVertex& v : mesh.data.vertices) cells.insert({v.uv.x, v.uv.y});
  return cells;
}

class CoinDetailTest : public PlaythroughTest {};

TEST_F(CoinDetailTest, FarCoinsAreDrawnFromTheFarModelThatLooksTheSame) {
  startLevel(CurrentMode::FreeMode, 1, 2);
  runFor(0.5f);
  std::vector<engine::MeshRenderer*> coins;
  for (GameObject* o : engine::loadedObjects(false))
    if (o->CompareTag("Coin"))
      if (engine::Transform* model = o->transform()->Find("Model"))
        coins.push_back(model->gameObject()->GetComponent<engine::MeshRenderer>());
  ASSERT_FALSE(coins.empty()) << "the level has coins";
  ASSERT_NE(coins[0], nullptr);
  std::shared_ptr<const PartedMesh> near = coins[0]->modelMesh(), far = coins[0]->farMesh();
  ASSERT_TRUE(near);
  ASSERT_TRUE(far) << "the coin prefab names its far model";
  EXPECT_EQ(coins[0]->validate(), "");

  // Every coin's runs in the frame carry the far mesh, part for part.
  engine::RenderFrame frame = engine::RenderSystem::get().buildFrame();
  int coinRuns = 0;
  for (const engine::RenderItem& item : frame.items) {
    if (item.modelMesh != near) continue;
    ++coinRuns;
    EXPECT_EQ(item.farMesh, far);
  }
  EXPECT_EQ(coinRuns, static_cast<int>(coins.size() * near->parts.size()));
  ASSERT_FALSE(frame.views.empty());

  // Cheaper, the same part (material) for part, the same size and the same shades of gold.
  ASSERT_EQ(far->parts.size(), near->parts.size());
  EXPECT_LT(far->triangles() * 2, near->triangles());
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(far->boundsMin[axis], near->boundsMin[axis], 0.03f) << "axis " << axis;
    EXPECT_NEAR(far->boundsMax[axis], near->boundsMax[axis], 0.03f) << "axis " << axis;
  }
  std::set<std::pair<float, float>> nearShades = colours(*near), farShades = colours(*far);
  EXPECT_GE(farShades.size(), 3u) << "face, rim and edge";
  for (const auto& shade : farShades) EXPECT_TRUE(nearShades.count(shade)) << "a shade the coin does not have";

  // Where the far coin takes over, under the race camera's field of view and the wider ones
  // it opens to at speed: the coin is a few pixels across, and the outlines part by a fraction
  // of one.
  Vector3 half = (near->boundsMax - near->boundsMin) * 0.5f, centre = (near->boundsMax + near->boundsMin) * 0.5f;
  float radius = 0;  // of the bounding sphere the renderer measures, round the box's centre
  for (const engine::MeshVertex& v : near->data.vertices) radius = std::max(radius, glm::length(v.position - centre));
  const float fieldsOfView[] = {frame.views[0].fieldOfView, 60.0f, 75.0f, 90.0f};
  for (float fov : fieldsOfView) {
    float pixelAngle = fov * engine::Mathf::Deg2Rad / engine::DetailLevel::kReferenceLines;
    float switchAt = radius / (engine::DetailLevel::kFarPixels * pixelAngle);
    EXPECT_FALSE(engine::DetailLevel::useFar(radius, switchAt * 0.99f, fov)) << fov;
    EXPECT_TRUE(engine::DetailLevel::useFar(radius, switchAt * 1.01f, fov)) << fov;
    float across = std::max(half.x, half.y) * 2 / (switchAt * pixelAngle);
    EXPECT_LE(across, 10.0f) << "pixels across at " << switchAt << " m, field of view " << fov;
    EXPECT_GE(across, 3.0f) << "still drawn in detail until it is a few pixels";
    float worst = 0;
    for (int step = 0; step < 360; ++step) {
      float angle = static_cast<float>(step) * engine::Mathf::Deg2Rad;
      worst = std::max(worst, std::fabs(reach(*near, angle) - reach(*far, angle)));
    }
    EXPECT_LT(worst / (switchAt * pixelAngle), 0.25f) << "outline apart in pixels, field of view " << fov;
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace

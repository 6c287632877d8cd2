// Static batching: pieces marked static are drawn merged per material and world square, with
// the same triangles where they were, their measured texture coordinates worked out; the merge
// is made again only when the set of static pieces changes.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

class StaticBatcherTest : public ::testing::Test {
 protected:
  Engine engine;
  std::shared_ptr<Material> road = [] {
    auto m = std::make_shared<Material>("Road");
    m->mapping = Material::Mapping::Road;
    return m;
  }();
  std::shared_ptr<Material> grey = std::make_shared<Material>("Grey");

  MeshRenderer* piece(const std::string& name, Vector3 at, Vector3 scale, std::shared_ptr<Material> m, bool isStatic) {
    GameObject* o = GameObject::Create(name);
    o->transform()->setPosition(at);
    o->transform()->setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = "box";
    r->materials = {std::move(m)};
    r->isStatic = isStatic;
    return r;
  }
  static size_t triangles(const RenderFrame& f) {
    size_t n = 0;
    for (const RenderItem& i : f.items) n += i.modelMesh ? i.modelMesh->parts[static_cast<size_t>(i.part)].indexCount / 3 : 12;
    return n;
  }
};

TEST_F(StaticBatcherTest, MergesStaticPiecesPerMaterialAndSquareKeepingEveryTriangle) {
  piece("A", {0, 0, 0}, {16, 1, 40}, road, true);
  piece("B", {0, 0, 40}, {16, 1, 40}, road, true);
  piece("Far", {0, 0, 400}, {16, 1, 40}, road, true);  // another 64 m square
  piece("Wall", {9, 1, 0}, {1, 2, 40}, grey, true);
  piece("Moving", {0, 5, 0}, {1, 1, 1}, grey, false);
  RenderFrame f = RenderSystem::get().buildFrame();
  ASSERT_EQ(f.items.size(), 4u) << "road near, road far, wall, and the moving piece on its own";
  EXPECT_EQ(triangles(f), 5u * 12u);
  int movingItems = 0, nearRoads = 0;
  for (const RenderItem& i : f.items) {
    if (!i.modelMesh) {
      ++movingItems;
      EXPECT_EQ(i.mesh, "box");
      continue;
    }
    // Merged in world space: the first road piece's near end is where the piece put it.
    if (i.material && i.material->name().rfind("Road", 0) == 0 && i.modelMesh->parts[0].indexCount == 72) {
      ++nearRoads;
      EXPECT_NEAR(i.modelMesh->boundsMin.z, -20, 1e-4);
      EXPECT_NEAR(i.modelMesh->boundsMax.z, 60, 1e-4);
      // The road's measured coordinates: across the width 0..1 on top, metres along it.
      EXPECT_EQ(i.material->mapping, Material::Mapping::Mesh) << "worked out already";
      for (const MeshVertex& v : i.modelMesh->data.vertices)
        if (v.normal.y > 0.9f) {
          EXPECT_NEAR(v.uv.x, (v.position.x + 8) / 16, 1e-4);
          EXPECT_NEAR(std::fmod(v.uv.y - v.position.z + 400, 20.0f), 0, 1e-3);
        }
    }
  }
  EXPECT_EQ(movingItems, 1);
  EXPECT_EQ(nearRoads, 1);
}

TEST_F(StaticBatcherTest, MergesAgainOnlyWhenTheStaticPiecesChange) {
  MeshRenderer* a = piece("A", {0, 0, 0}, {16, 1, 40}, road, true);
  piece("B", {0, 0, 40}, {16, 1, 40}, road, true);
  RenderSystem& rs = RenderSystem::get();
  rs.buildFrame();
  rs.buildFrame();
  EXPECT_EQ(rs.batcher().builds(), 1);
  a->gameObject()->SetActive(false);
  RenderFrame f = rs.buildFrame();
  EXPECT_EQ(rs.batcher().builds(), 2);
  EXPECT_EQ(triangles(f), 12u) << "the hidden piece is gone from the merge";
  a->gameObject()->SetActive(true);
  EXPECT_EQ(triangles(rs.buildFrame()), 24u);
}

}  // namespace

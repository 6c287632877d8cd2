#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/StripMesh.h"

using namespace engine;

namespace {

StripMesh* strips(int layer) {
  GameObject* go = GameObject::Create("marks");
  go->setLayer(layer);
  return go->AddComponent<StripMesh>();
}

// Every quad becomes two triangles in its layer's batch, with the soft-edge coordinate running
// from -1 at the left edge to 1 at the right; hidden meshes and empty ones draw nothing.
TEST(StripMeshTest, QuadsBecomeTrianglesInOneBatchPerLayer) {
  Engine engine;
  const StripMesh::Quad quad{{{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}}, Color{0, 0, 0, 0.5f}};
  StripMesh* a = strips(0);
  StripMesh* b = strips(0);
  StripMesh* c = strips(4);
  StripMesh* hidden = strips(0);
  strips(0);  // empty
  a->quads = {quad, quad};
  b->quads = {quad};
  c->quads = {quad};
  hidden->quads = {quad, quad, quad};
  hidden->gameObject()->SetActive(false);

  const RenderFrame frame = RenderSystem::get().buildFrame();
  ASSERT_EQ(frame.strips.size(), 2u);
  EXPECT_EQ(frame.strips[0].layer, 0);
  EXPECT_EQ(frame.strips[0].vertices.size(), 18u) << "three quads of layer 0";
  EXPECT_EQ(frame.strips[1].vertices.size(), 6u);
  const auto& v = frame.strips[0].vertices;
  const Vector3 corners[6] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[0], quad.corners[2], quad.corners[3]};
  const float across[6] = {-1, 1, 1, -1, 1, -1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].position, corners[i]) << i;
    EXPECT_EQ(v[i].across, across[i]) << i;
    EXPECT_EQ(v[i].color.a, 0.5f);
  }
}

}  // namespace

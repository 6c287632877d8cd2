// Every shipped model and texture: it reads, its parts have their materials, its size is that
// of what it shows, and it stays within the triangle budget of its kind (the software
// rasteriser a player without a GPU meets draws every triangle on the CPU).
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace {

namespace fs = std::filesystem;
using engine::Model;
using engine::Vector3;

std::vector<std::string> shipped(const std::string& folder, const std::string& extension) {
  std::vector<std::string> found;
  fs::path root = fs::path(STUNTCAR_CONTENT_DIR) / folder;
  if (!fs::exists(root)) return found;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == extension)
      found.push_back(fs::relative(e.path(), STUNTCAR_CONTENT_DIR).generic_string());
  std::sort(found.begin(), found.end());
  return found;
}

// By the folder a model is in: the most triangles all of it may have, and the size range of
// its largest side in metres.
struct Kind {
  size_t triangles;
  float smallest, largest;
};
const std::map<std::string, Kind> kKinds = {
    {"cars", {9000, 3.0f, 5.6f}},
    {"drivers", {3000, 1.5f, 2.0f}},
    {"props", {4000, 0.2f, 40.0f}},
    {"scenery", {1000, 1.5f, 30.0f}},
    {"terrain", {400, 50.0f, 400.0f}},
};

// The colours a palette-painted part shows: its faces' distinct texture coordinates.
size_t coloursOf(const engine::PartedMesh& mesh) {
  std::set<std::pair<float, float>> cells;
  for (const engine::MeshVertex& v : mesh.data.vertices) cells.insert({v.uv.x, v.uv.y});
  return cells.size();
}

class ShippedModelTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedModelTest, ReadsWithItsMaterialsWithinTheBudgetOfItsKind) {
  const std::string& name = GetParam();
  std::shared_ptr<Model> model;
  ASSERT_NO_THROW(model = Model::read((fs::path(STUNTCAR_CONTENT_DIR) / name).string(), name));
  std::string kind = fs::path(name).parent_path().filename().string();
  ASSERT_TRUE(kKinds.count(kind)) << name << " is in no folder with a budget";
  const Kind& k = kKinds.at(kind);

  auto whole = model->bake();
  ASSERT_NE(whole, nullptr);
  EXPECT_GT(whole->triangles(), 0u);
  EXPECT_LE(whole->triangles(), k.triangles);
  for (const engine::MeshPart& part : whole->parts) {
    ASSERT_GE(part.material, 0) << name << ": a part without a material";
    const engine::Material& m = *model->materials()[static_cast<size_t>(part.material)];
    if (!m.texture.empty()) EXPECT_NE(m.textureImage, nullptr) << name << ": " << m.name();
  }
  for (const engine::MeshVertex& v : whole->data.vertices)
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name << ": a vertex without a usable normal";

  if (kind == "cars") {
    // The car prefabs draw these three nodes; the paint they choose goes in slot 0.
    for (const char* node : {"Body", "Door", "Wheel"}) ASSERT_NE(model->bake(node), nullptr) << name << " " << node;
    auto body = model->bake("Body");
    Vector3 size = body->boundsMax - body->boundsMin;
    EXPECT_GE(size.z, k.smallest);
    EXPECT_LE(size.z, k.largest);
    EXPECT_GT(size.z, size.x) << "longer than wide";
    EXPECT_LT(size.y, 1.9f);
    EXPECT_EQ(model->materials()[static_cast<size_t>(body->parts[0].material)]->name(), "Paint");
    auto wheel = model->bake("Wheel");
    Vector3 w = wheel->boundsMax - wheel->boundsMin;
    EXPECT_NEAR(w.y, w.z, 0.02f) << "round";
    EXPECT_LT(w.x, w.y) << "the axle runs along X";
    EXPECT_NEAR((wheel->boundsMax + wheel->boundsMin).y, 0, 0.02f) << "centred on the axle";
    // The car's front, with its headlights, is at +Z.
    float headlightZ = 0;
    for (const engine::MeshPart& part : body->parts)
      if (model->materials()[static_cast<size_t>(part.material)]->name() == "Headlight")
        headlightZ = body->data.vertices[body->data.indices[part.firstIndex]].position.z;
    EXPECT_GT(headlightZ, 1.0f);
  } else if (kind == "scenery" || kind == "terrain") {
    // Painted from one palette texture, so every piece of scenery shares one material and the
    // static batcher draws a stretch of it at once.
    ASSERT_EQ(whole->parts.size(), 1u) << name << ": one material";
    EXPECT_NE(model->materials()[static_cast<size_t>(whole->parts[0].material)]->textureImage, nullptr);
    EXPECT_GE(coloursOf(*whole), 3u) << name;
    EXPECT_NEAR(whole->boundsMin.y, 0.0f, kind == "terrain" ? 5.0f : 3.1f) << name << ": stands on its origin";
    Vector3 size = whole->boundsMax - whole->boundsMin;
    EXPECT_GE(std::max({size.x, size.y, size.z}), k.smallest);
    EXPECT_LE(std::max({size.x, size.y, size.z}), k.largest);
  } else {
    Vector3 size = whole->boundsMax - whole->boundsMin;
    if (name == "models/props/Coin.glb") {
      // A coin: a round disc facing forward and back, a few hundred triangles (a level holds
      // dozens), a rim and an emblem in their own shades of gold.
      EXPECT_NEAR(size.x, size.y, 0.02f) << "round";
      EXPECT_LT(size.z, size.x * 0.25f) << "thin, facing along Z";
      EXPECT_LE(whole->triangles(), 600u);
      EXPECT_GE(coloursOf(*whole), 3u) << "face, rim and emblem";
    }
    float largest = std::max({size.x, size.y, size.z});
    EXPECT_GE(largest, k.smallest);
    EXPECT_LE(largest, k.largest);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedModelTest, ::testing::ValuesIn(shipped("models", ".glb")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return n;
                         });

TEST(ShippedTextureTest, EveryTextureDecodesWithPowerOfTwoSides) {
  for (const std::string& name : shipped("textures", ".png")) {
    SCOPED_TRACE(name);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load((fs::path(STUNTCAR_CONTENT_DIR) / name).string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr);
    stbi_image_free(px);
    // Mipmaps on every GL the game meets, and tiling without seams.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    EXPECT_LE(std::max(w, h), 1024);
  }
}

}  // namespace

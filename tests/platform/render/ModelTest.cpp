// Models from .glb files: what reading keeps (the mirror into the engine's left-handed space,
// triangle facing, node transforms, materials and embedded images), and the errors a broken
// file gives. The fixture writes its files with tinygltf itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tiny_gltf.h>

#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace {

namespace fs = std::filesystem;
using engine::Model;
using engine::Vector3;

// One triangle (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from +Z in glTF, as the mesh
// of node "Child" under node "Parent" (moved 10 along +X), with a red textured material.
tinygltf::Model triangleModel() {
  tinygltf::Model g;
  g.asset.version = "2.0";
  std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<uint16_t> indices = {0, 1, 2};
  tinygltf::Buffer buffer;
  auto append = [&](const void* data, size_t bytes) {
    size_t at = buffer.data.size();
    buffer.data.resize(at + bytes);
    std::memcpy(&buffer.data[at], data, bytes);
    while (buffer.data.size() % 4) buffer.data.push_back(0);
    return at;
  };
  auto view = [&](size_t offset, size_t bytes) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = bytes;
    g.bufferViews.push_back(v);
    return static_cast<int>(g.bufferViews.size() - 1);
  };
  auto accessor = [&](int viewIndex, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = viewIndex;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    if (type == TINYGLTF_TYPE_VEC3) {
      a.minValues = {0, 0, 0};
      a.maxValues = {1, 1, 1};
    }
    g.accessors.push_back(a);
    return static_cast<int>(g.accessors.size() - 1);
  };
  int pos = accessor(view(append(positions.data(), 36), 36), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int nrm = accessor(view(append(normals.data(), 36), 36), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int idx = accessor(view(append(indices.data(), 6), 6), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 3);
  g.buffers.push_back(buffer);

  tinygltf::Image image;
  image.width = 2;
  image.height = 1;
  image.component = 4;
  image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image.mimeType = "image/png";
  image.image = {255, 0, 0, 255, 0, 0, 255, 255};
  g.images.push_back(image);
  tinygltf::Texture texture;
  texture.source = 0;
  g.textures.push_back(texture);

  tinygltf::Material m;
  m.name = "Paint";
  m.pbrMetallicRoughness.baseColorFactor = {1, 0, 0, 1};
  m.pbrMetallicRoughness.roughnessFactor = 0.25;
  m.pbrMetallicRoughness.baseColorTexture.index = 0;
  g.materials.push_back(m);

  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = pos;
  prim.attributes["NORMAL"] = nrm;
  prim.indices = idx;
  prim.material = 0;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "Tri";
  mesh.primitives.push_back(prim);
  g.meshes.push_back(mesh);

  tinygltf::Node parent, child;
  parent.name = "Parent";
  parent.translation = {10, 0, 0};
  parent.children = {1};
  child.name = "Child";
  child.mesh = 0;
  g.nodes = {parent, child};
  tinygltf::Scene scene;
  scene.nodes = {0};
  g.scenes.push_back(scene);
  g.defaultScene = 0;
  return g;
}

class ModelTest : public ::testing::Test {
 public:
  fs::path dir = fs::temp_directory_path() / ("model_test_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const tinygltf::Model& g, const std::string& name) {
    std::string path = (dir / name).string();
    tinygltf::TinyGLTF writer;
    tinygltf::Model copy = g;
    EXPECT_TRUE(writer.WriteGltfSceneToFile(&copy, path, true, true, false, true));
    return path;
  }
};

TEST_F(ModelTest, ReadsGeometryMirroredIntoTheEngineSpaceFacingTheSameWay) {
  auto model = Model::read(write(triangleModel(), "tri.glb"), "tri.glb");
  auto whole = model->bake();
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->data.vertices.size(), 3u);
  ASSERT_EQ(whole->triangles(), 1u);
  // The parent's move along glTF +X (the model's left) is a move to the engine's left (-X).
  const auto& v = whole->data.vertices;
  const auto& i = whole->data.indices;
  EXPECT_EQ(v[i[0]].position, Vector3(-10, 0, 0));
  EXPECT_NEAR(whole->boundsMin.x, -11, 1e-5);
  EXPECT_NEAR(whole->boundsMax.x, -10, 1e-5);
  // The normal keeps pointing at the viewer (+Z), and the winding agrees with it.
  EXPECT_EQ(v[0].normal, Vector3(0, 0, 1));
  Vector3 a = v[i[0]].position, b = v[i[1]].position, c = v[i[2]].position;
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), v[0].normal), 0);
}

TEST_F(ModelTest, BakesANodeInItsOwnSpaceAndResolvesItsMaterial) {
  auto model = Model::read(write(triangleModel(), "tri.glb"), "cars/tri.glb");
  auto child = model->bake("Child");
  auto parent = model->bake("Parent");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(model->bake("Missing"), nullptr);
  // A node's own placement is left to the object that draws it.
  EXPECT_NEAR(child->boundsMin.x, -1, 1e-5);
  EXPECT_NEAR(parent->boundsMin.x, -1, 1e-5);
  EXPECT_EQ(model->bake("Child"), child) << "baked once";

  ASSERT_EQ(child->parts.size(), 1u);
  ASSERT_EQ(model->materials().size(), 1u);
  const engine::Material& m = *model->materials()[0];
  EXPECT_EQ(m.name(), "Paint");
  EXPECT_EQ(m.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_NEAR(m.smoothness, 0.75f, 1e-5);
  ASSERT_NE(m.textureImage, nullptr);
  EXPECT_EQ(m.texture, "cars/tri.glb#image0");
  EXPECT_EQ(m.textureImage->width, 2);
  EXPECT_EQ(m.textureImage->rgba[2], 0);
  EXPECT_EQ(m.textureImage->rgba[6], 255);
}

TEST_F(ModelTest, ABrokenFileIsAnErrorNamingIt) {
  struct Case {
    const char* name;
    std::function<std::string(ModelTest&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](ModelTest& t) { return (t.dir / "none.glb").string(); }, "no such file"},
      {"not glTF",
       [](ModelTest& t) {
         std::ofstream((t.dir / "junk.glb").string()) << "this is not a model";
         return (t.dir / "junk.glb").string();
       },
       "not a readable glTF file"},
      {"truncated",
       [](ModelTest& t) {
         std::string path = t.write(triangleModel(), "whole.glb");
         std::ifstream in(path, std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(in)), {});
         std::ofstream((t.dir / "cut.glb").string(), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         return (t.dir / "cut.glb").string();
       },
       "not a readable glTF file"},
      {"index beyond the vertices",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         uint16_t bad = 7;
         std::memcpy(&g.buffers[0].data[g.bufferViews[2].byteOffset + 2], &bad, 2);
         return t.write(g, "index.glb");
       },
       "index 7 beyond its 3 vertices"},
      {"missing material",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.meshes[0].primitives[0].material = 4;
         return t.write(g, "material.glb");
       },
       "names a missing material"},
      // What a hand-edited or damaged file can hold that would otherwise be read past its end,
      // converted out of range or walked too deep.
      {"a transform beyond float range",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.nodes[0].translation = {0, 1e39, 0};
         return t.write(g, "far.glb");
       },
       "node Parent translation: a number beyond float range"},
      {"a matrix beyond float range",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.nodes[1].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1e300, 1};
         return t.write(g, "matrix.glb");
       },
       "node Child matrix: a number beyond float range"},
      {"a view of a missing buffer",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.bufferViews[0].buffer = 3;
         return t.write(g, "buffer.glb");
       },
       "positions: no such buffer"},
      {"an accessor count that wraps the size round",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.accessors[0].count = (size_t(1) << 62) + 1;
         return t.write(g, "count.glb");
       },
       "positions: runs past its buffer"},
      {"an accessor offset beyond its view",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.accessors[2].byteOffset = 40;
         return t.write(g, "offset.glb");
       },
       "indices: runs past its buffer"},
      {"a default scene that does not exist",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         g.defaultScene = 5;
         return t.write(g, "scene.glb");
       },
       "the default scene 5 does not exist"},
      {"a chain of nodes too deep to bake",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         for (int i = 0; i < 300; ++i) {
           tinygltf::Node n;
           n.name = "Link" + std::to_string(i);
           g.nodes.back().children = {static_cast<int>(g.nodes.size())};
           g.nodes.push_back(n);
         }
         return t.write(g, "chain.glb");
       },
       "nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.make(*this);
    try {
      Model::read(path, "x");
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace

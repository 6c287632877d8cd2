// Models from .glb files: what reading keeps (the mirror into the engine's left-handed space,
// triangle facing, node transforms, materials and embedded images), and the errors a broken
// file gives. The fixture writes its files with tinygltf itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <tiny_gltf.h>

#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMesh.h"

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
  // Returns the offset where the data starts, then pads to a multiple of 4 so that the next block
  // starts aligned. The 6 bytes of indices take up 8.
  auto append = [&](const void* data, size_t bytes) {
    size_t at = buffer.data.size();
    buffer.data.resize(at + bytes);
    std::memcpy(&buffer.data[at], data, bytes);
    while (buffer.data.size() % 4) buffer.data.push_back(0);
    return at;
  };
  // The length excludes the padding, so a view covers just the real data.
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
    // Readers expect bounds on positions. Corners from 0 to 1 cover these positions and normals
    // alike.
    if (type == TINYGLTF_TYPE_VEC3) {
      a.minValues = {0, 0, 0};
      a.maxValues = {1, 1, 1};
    }
    g.accessors.push_back(a);
    return static_cast<int>(g.accessors.size() - 1);
  };
  // Nine floats make 36 bytes. The order of these three calls fixes the numbers of views and
  // accessors: 0 positions, 1 normals, 2 indices. The broken-file cases below reach for them by
  // number.
  int pos = accessor(view(append(positions.data(), 36), 36), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int nrm = accessor(view(append(normals.data(), 36), 36), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int idx = accessor(view(append(indices.data(), 6), 6), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 3);
  // The buffer is copied into the model, so this has to come after the last append.
  g.buffers.push_back(buffer);

  tinygltf::Image image;
  image.width = 2;
  image.height = 1;
  image.component = 4;
  image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image.mimeType = "image/png";
  // One red and one blue pixel. They differ in the blue byte, which the material test reads back
  // at positions 2 and 6.
  image.image = {255, 0, 0, 255, 0, 0, 255, 255};
  g.images.push_back(image);
  tinygltf::Texture texture;
  texture.source = 0;
  g.textures.push_back(texture);

  tinygltf::Material m;
  m.name = "Paint";
  m.pbrMetallicRoughness.baseColorFactor = {1, 0, 0, 1};
  // The engine's smoothness is one minus this, so the test expects 0.75.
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
  // Children are named by index in g.nodes, where Parent is 0 and Child is 1. The scene lists only
  // the root.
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


// Appends `bytes` to buffer 0 of `g` with a view and an accessor over them; the accessor's index.
int addAccessor(tinygltf::Model& g, const void* data, size_t bytes, int componentType, int type, size_t count) {
  // The first call on a new model creates the one buffer that later calls extend.
  if (g.buffers.empty()) g.buffers.emplace_back();
  auto& buffer = g.buffers[0].data;
  size_t at = buffer.size();
  buffer.resize(at + bytes);
  std::memcpy(&buffer[at], data, bytes);
  while (buffer.size() % 4) buffer.push_back(0);
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = at;
  v.byteLength = bytes;
  g.bufferViews.push_back(v);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(g.bufferViews.size() - 1);
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  // Wide bounds that hold for the arm's positions and for the moves of its clips.
  if (type == TINYGLTF_TYPE_VEC3) {
    a.minValues = {-10, -10, -10};
    a.maxValues = {10, 10, 10};
  }
  // Float scalars are used here for key times, and the bounds of 0 to 10 cover those of both
  // clips.
  if (type == TINYGLTF_TYPE_SCALAR && componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
    a.minValues = {0};
    a.maxValues = {10};
  }
  g.accessors.push_back(a);
  return static_cast<int>(g.accessors.size() - 1);
}

// An arm of two joints: "Root" at the origin and "Elbow" 1 up along Y, child of Root. Four
// vertices: two at the root's height follow Root, two 2 up follow Elbow; vertex 3 is shared
// half and half. The clip "Bend" turns Elbow 90 degrees about glTF +Z over one second
// (linear), the clip "Jump" moves Root 1 up along Y at 0.5 s (step).
tinygltf::Model armModel() {
  tinygltf::Model g;
  g.asset.version = "2.0";
  const float F = TINYGLTF_COMPONENT_TYPE_FLOAT;
  std::vector<float> positions = {0, 0, 0, 0.1f, 0, 0, 0, 2, 0, 0.1f, 2, 0};
  // Four joint numbers per vertex, counted within the skin and not within the nodes. Vertex 3
  // names joints 1 and 0, which its weights share half and half.
  std::vector<uint8_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0};
  std::vector<uint16_t> indices = {0, 1, 2, 1, 3, 2};
  // Column-major inverse bind matrices: Root at the origin, Elbow 1 up.
  std::vector<float> bind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                             1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
  tinygltf::Primitive prim;
  // Again the call order matters to the broken-file cases: accessor and view 0 are positions, 1
  // joints, 2 weights and 3 indices.
  prim.attributes["POSITION"] = addAccessor(g, positions.data(), positions.size() * 4, F, TINYGLTF_TYPE_VEC3, 4);
  prim.attributes["JOINTS_0"] = addAccessor(g, joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4);
  prim.attributes["WEIGHTS_0"] = addAccessor(g, weights.data(), weights.size() * 4, F, TINYGLTF_TYPE_VEC4, 4);
  prim.indices = addAccessor(g, indices.data(), indices.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "Arm";
  mesh.primitives.push_back(prim);
  g.meshes.push_back(mesh);

  tinygltf::Skin skin;
  skin.name = "ArmSkin";
  // Joint 0 of the skin is node 1 (Root) and joint 1 is node 2 (Elbow); the inverse bind matrices
  // follow the same order.
  skin.joints = {1, 2};
  skin.inverseBindMatrices = addAccessor(g, bind.data(), bind.size() * 4, F, TINYGLTF_TYPE_MAT4, 2);
  g.skins.push_back(skin);

  tinygltf::Node body, root, elbow;
  body.name = "Body";
  body.mesh = 0;
  body.skin = 0;
  body.translation = {50, 0, 0};  // a skinned mesh's own node does not place it
  root.name = "Root";
  root.children = {2};
  elbow.name = "Elbow";
  elbow.translation = {0, 1, 0};
  g.nodes = {body, root, elbow};

  // The sine and cosine of 45 degrees. Quaternions are stored x, y, z, w, so (0, 0, s, s) is a
  // turn of 90 degrees about Z.
  const float s = std::sqrt(0.5f);
  std::vector<float> bendTimes = {0, 1}, bendTurns = {0, 0, 0, 1, 0, 0, s, s};
  std::vector<float> jumpTimes = {0, 0.5f}, jumpMoves = {0, 0, 0, 0, 1, 0};
  // Adds an animation with one sampler and one channel. Output is counted in whole elements, so
  // there is one per key: a VEC4 for a rotation, a VEC3 for a move.
  auto clip = [&](const char* name, std::vector<float>& times, std::vector<float>& values, int node, const char* path,
                  const char* interpolation, int type) {
    tinygltf::Animation a;
    a.name = name;
    tinygltf::AnimationSampler sampler;
    sampler.input = addAccessor(g, times.data(), times.size() * 4, F, TINYGLTF_TYPE_SCALAR, times.size());
    sampler.output = addAccessor(g, values.data(), values.size() * 4, F, type, times.size());
    sampler.interpolation = interpolation;
    a.samplers.push_back(sampler);
    tinygltf::AnimationChannel channel;
    channel.sampler = 0;
    channel.target_node = node;
    channel.target_path = path;
    a.channels.push_back(channel);
    g.animations.push_back(a);
  };
  clip("Bend", bendTimes, bendTurns, 2, "rotation", "LINEAR", TINYGLTF_TYPE_VEC4);
  clip("Jump", jumpTimes, jumpMoves, 1, "translation", "STEP", TINYGLTF_TYPE_VEC3);
  tinygltf::Scene scene;
  // Body and Root are separate roots, so the mesh node is not above or below its joints.
  scene.nodes = {0, 1};
  g.scenes.push_back(scene);
  g.defaultScene = 0;
  return g;
}

// The members are public because the broken-file cases use them through a plain ModelTest
// reference, which protected access would not allow from the derived test class.
class ModelTest : public ::testing::Test {
 public:
  // Named after the process, so runs side by side do not share it; SetUp and TearDown create and
  // remove it around each test.
  fs::path dir = fs::temp_directory_path() / ("model_test_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const tinygltf::Model& g, const std::string& name) {
    std::string path = (dir / name).string();
    tinygltf::TinyGLTF writer;
    // The writer takes a pointer to a model it may change, so it gets a copy.
    tinygltf::Model copy = g;
    // The flags embed images and buffers, turn pretty printing off and choose the binary form, so
    // the result is one .glb file.
    EXPECT_TRUE(writer.WriteGltfSceneToFile(&copy, path, true, true, false, true));
    return path;
  }
};

TEST_F(ModelTest, ReadsGeometryMirroredIntoTheEngineSpaceFacingTheSameWay) {
  auto model = Model::read(write(triangleModel(), "tri.glb"), "tri.glb");
  // Without a name, bake() gives the whole scene with the node transforms applied.
  auto whole = model->bake();
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->data.vertices.size(), 3u);
  ASSERT_EQ(whole->triangles(), 1u);
  // The parent's move along glTF +X (the model's left) is a move to the engine's left (-X).
  const auto& v = whole->data.vertices;
  const auto& i = whole->data.indices;
  EXPECT_EQ(v[i[0]].position, Vector3(-10, 0, 0));
  // The triangle spans x 0 to 1; moved by 10 and mirrored, that is -11 to -10.
  EXPECT_NEAR(whole->boundsMin.x, -11, 1e-5);
  EXPECT_NEAR(whole->boundsMax.x, -10, 1e-5);
  // The normal keeps pointing at the viewer (+Z), and the winding agrees with it.
  EXPECT_EQ(v[0].normal, Vector3(0, 0, 1));
  Vector3 a = v[i[0]].position, b = v[i[1]].position, c = v[i[2]].position;
  // Mirroring alone would turn the triangle round. With the last two corners swapped, b - a is (0,
  // 1, 0) and c - a is (-1, 0, 0), so the cross product points along +Z like the normal.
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
  // Parent has no mesh of its own, so this is Child's triangle below it, without Parent's move of
  // 10.
  EXPECT_NEAR(parent->boundsMin.x, -1, 1e-5);
  EXPECT_EQ(model->bake("Child"), child) << "baked once";

  ASSERT_EQ(child->parts.size(), 1u);
  ASSERT_EQ(model->materials().size(), 1u);
  const engine::Material& m = *model->materials()[0];
  EXPECT_EQ(m.name(), "Paint");
  EXPECT_EQ(m.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_NEAR(m.smoothness, 0.75f, 1e-5);
  ASSERT_NE(m.textureImage, nullptr);
  // An embedded image has no file of its own, so its name is made from the model's name and the
  // image's index.
  EXPECT_EQ(m.texture, "cars/tri.glb#image0");
  EXPECT_EQ(m.textureImage->width, 2);
  EXPECT_EQ(m.textureImage->rgba[2], 0);
  EXPECT_EQ(m.textureImage->rgba[6], 255);
}


// The arm bent by its clips: the rest pose gives the bind positions back, a turn of the elbow
// swings only what follows it (the shared vertex half way), linear keys part way, step keys
// not at all until the next key, and times past the ends hold the end keys.
TEST_F(ModelTest, PosesASkinnedMeshFromItsClips) {
  auto model = Model::read(write(armModel(), "arm.glb"), "arm.glb");
  ASSERT_EQ(model->skins().size(), 1u);
  EXPECT_EQ(model->skins()[0].name, "ArmSkin");
  ASSERT_EQ(model->animations().size(), 2u);
  const engine::ModelAnimation* bend = model->findAnimation("Bend");
  const engine::ModelAnimation* jump = model->findAnimation("Jump");
  ASSERT_NE(bend, nullptr);
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(model->findAnimation("Wave"), nullptr);
  // The duration is the time of the last key.
  EXPECT_FLOAT_EQ(bend->duration, 1.0f);
  EXPECT_EQ(model->bakeSkinned("Root"), nullptr) << "a joint has no mesh";
  auto skinned = model->bakeSkinned("Body");
  ASSERT_NE(skinned, nullptr);
  ASSERT_EQ(skinned->rest.data.vertices.size(), 4u);
  EXPECT_EQ(model->bakeSkinned("Body"), skinned) << "baked once";

  // Vertices by where they start (the bake may renumber them).
  auto posed = [&](const char* clip, float seconds) {
    // Starting from the rest pose matters: a clip changes just the nodes it has channels for, and
    // the others must keep their placement.
    std::vector<engine::NodeTRS> pose = model->restPose();
    if (clip) model->findAnimation(clip)->apply(seconds, pose);
    engine::PartedMesh out;
    skinned->poseInto(*model, pose, out);
    std::vector<Vector3> byStart(4);
    for (size_t v = 0; v < 4; ++v) {
      Vector3 p = skinned->rest.data.vertices[v].position;
      // Rebuilds the file's vertex number from the rest position: the upper pair adds 2, the
      // mirrored x of -0.1 adds 1. So (-0.1, 2, 0) is vertex 3.
      int k = (p.y > 1 ? 2 : 0) + (p.x < -0.05f ? 1 : 0);
      byStart[static_cast<size_t>(k)] = out.data.vertices[v].position;
    }
    // The output mesh is new in each call, so posing it once brings its revision to 1.
    EXPECT_EQ(out.revision, 1u);
    EXPECT_EQ(out.data.indices, skinned->rest.data.indices);
    return byStart;
  };
  auto near = [](Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; };

  std::vector<Vector3> rest = posed(nullptr, 0);
  EXPECT_TRUE(near(rest[0], Vector3(0, 0, 0)));
  EXPECT_TRUE(near(rest[1], Vector3(-0.1f, 0, 0))) << "mirrored into the engine's space";
  EXPECT_TRUE(near(rest[2], Vector3(0, 2, 0))) << "the mesh node's own move does not apply";
  EXPECT_TRUE(near(rest[3], Vector3(-0.1f, 2, 0)));

  // A quarter turn about glTF +Z swings the top from +Y to glTF -X, the engine's +X.
  std::vector<Vector3> bent = posed("Bend", 1);
  EXPECT_TRUE(near(bent[0], rest[0])) << "Root does not move";
  // The vertex sits 1 above the elbow at (0, 1, 0); a quarter turn puts it 1 to the side at the
  // same height.
  EXPECT_TRUE(near(bent[2], Vector3(1, 1, 0))) << glm::to_string(bent[2]);
  // Relative to the elbow the vertex is at (-0.1, 1), which turns to (1, 0.1). Averaged with its
  // rest place (-0.1, 2), the expected point is (0.45, 1.55).
  Vector3 full3 = Vector3(1, 1.1f, 0);  // where vertex 3 would go following Elbow alone
  EXPECT_TRUE(near(bent[3], (rest[3] + full3) * 0.5f)) << glm::to_string(bent[3]);
  std::vector<Vector3> half = posed("Bend", 0.5f);
  // At 45 degrees the vertex is still 1 from the elbow, at about (0.707, 1.707). Blending the two
  // end positions in a straight line would bring it to a distance of about 0.707.
  EXPECT_NEAR(glm::length(half[2] - Vector3(0, 1, 0)), 1, 1e-4) << "turned on the arc";
  EXPECT_GT(half[2].x, 0.6f);
  EXPECT_LT(half[2].x, 0.8f);
  EXPECT_TRUE(near(posed("Bend", 7)[2], bent[2])) << "held past the last key";
  EXPECT_TRUE(near(posed("Bend", -1)[2], rest[2])) << "held before the first";

  EXPECT_TRUE(near(posed("Jump", 0.49f)[0], rest[0])) << "a step key holds until the next";
  EXPECT_TRUE(near(posed("Jump", 0.5f)[0], Vector3(0, 1, 0)));
  // Vertex 2 follows Elbow, which is moved by its parent Root: 2 + 1 = 3.
  EXPECT_TRUE(near(posed("Jump", 0.5f)[2], Vector3(0, 3, 0))) << "children follow their joint";
}

TEST_F(ModelTest, ABrokenFileIsAnErrorNamingIt) {
  // A case writes its damaged file, returns the path and gives a piece of the message that reading
  // it must produce.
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
         // Half the bytes keep the start of a real file, unlike the junk case, but cut off its
         // contents.
         std::ofstream((t.dir / "cut.glb").string(), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         return (t.dir / "cut.glb").string();
       },
       "not a readable glTF file"},
      {"index beyond the vertices",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         uint16_t bad = 7;
         // View 2 holds the indices, two bytes each, so the offset of 2 overwrites the second one.
         // The triangle has vertices 0 to 2.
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
         // The glTF model holds doubles, but the largest float is about 3.4e38, so 1e39 has no
         // float value.
         g.nodes[0].translation = {0, 1e39, 0};
         return t.write(g, "far.glb");
       },
       "node Parent translation: a number beyond float range"},
      {"a matrix beyond float range",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         // The matrix is stored by columns, which makes the 15th number the move along Z.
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
         // At 12 bytes an element this comes to 3 * 2^64 + 12, which wraps to 12 in 64 bits. A
         // check on the wrapped product would find it fits in the 36-byte view.
         g.accessors[0].count = (size_t(1) << 62) + 1;
         return t.write(g, "count.glb");
       },
       "positions: runs past its buffer"},
      {"an accessor offset beyond its view",
       [](ModelTest& t) {
         tinygltf::Model g = triangleModel();
         // The view of the indices is 6 bytes long, so an offset of 40 starts well outside it.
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
           // The size before the push is the index the new node will get. The chain hangs below
           // Child and is 300 long, past the limit of 256.
           g.nodes.back().children = {static_cast<int>(g.nodes.size())};
           g.nodes.push_back(n);
         }
         return t.write(g, "chain.glb");
       },
       "nested deeper than 256 levels"},
      {"a joint beyond the skin",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         // View 1 holds the joints at four bytes per vertex, so byte 8 is the first joint of
         // vertex 2.
         g.buffers[0].data[g.bufferViews[1].byteOffset + 8] = 5;
         return t.write(g, "joint.glb");
       },
       "node Body JOINTS_0: vertex 2 names joint 5, beyond the skin's 2"},
      {"joints stored as floats",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         // Changes just the declared type; the bytes stay as they were.
         g.accessors[1].componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
         return t.write(g, "jointtype.glb");
       },
       "JOINTS_0: not stored as unsigned bytes or shorts"},
      {"weights that do not sum to one",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         float half = 0.5f;
         // Vertex 0 had the weights 1, 0, 0, 0, so its sum drops to 0.5.
         std::memcpy(&g.buffers[0].data[g.bufferViews[2].byteOffset], &half, 4);
         return t.write(g, "weights.glb");
       },
       "WEIGHTS_0: the weights of vertex 0 sum to 0.5"},
      {"a skin joint that is no node",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         g.skins[0].joints[1] = 9;
         return t.write(g, "skinjoint.glb");
       },
       "skin ArmSkin joints: node 9 out of range"},
      {"fewer inverse bind matrices than joints",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         g.accessors[static_cast<size_t>(g.skins[0].inverseBindMatrices)].count = 1;
         return t.write(g, "bind.glb");
       },
       "skin ArmSkin inverseBindMatrices: 1 for 2 joints"},
      {"a clip's values short of its keys",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         g.accessors[static_cast<size_t>(g.animations[0].samplers[0].output)].count = 1;
         return t.write(g, "values.glb");
       },
       "animation Bend channel 0 output: 1 values for 2 keys"},
      {"key times that go back",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         float back = -3;
         auto& input = g.accessors[static_cast<size_t>(g.animations[1].samplers[0].input)];
         // Skips the first key of 4 bytes and replaces the second, 0.5, so the times run 0, -3.
         std::memcpy(&g.buffers[0].data[g.bufferViews[static_cast<size_t>(input.bufferView)].byteOffset + 4], &back, 4);
         // Keeps the declared minimum in line with the changed data, so that the order of the keys
         // is what is wrong.
         input.minValues = {-3};
         return t.write(g, "times.glb");
       },
       "animation Jump channel 0 input: key times must be finite, from 0 and never decreasing"},
      {"an interpolation the reader does not do",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         g.animations[0].samplers[0].interpolation = "CUBICSPLINE";
         return t.write(g, "cubic.glb");
       },
       "animation Bend channel 0 interpolation: CUBICSPLINE is not LINEAR or STEP"},
      {"a clip of a node that is not there",
       [](ModelTest& t) {
         tinygltf::Model g = armModel();
         g.animations[1].channels[0].target_node = 12;
         return t.write(g, "target.glb");
       },
       "animation Jump channel 0 target node: 12 out of range"},
  };
  // Every case is read twice, at once with read() and then through readLater(), and both must give
  // the same message text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.make(*this);
    try {
      Model::read(path, "x");
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      // The error must name the path on disk, not the short name "x" passed beside it.
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
    // Read later: a missing file is the same error at once; a broken one the same error in
    // the log when the contents are first asked for, and then an empty model.
    std::shared_ptr<Model> later;
    try {
      later = Model::readLater(path, "x");
    } catch (const std::runtime_error& e) {
      // readLater may throw at once just for a file that does not exist; that case is then
      // finished.
      EXPECT_FALSE(fs::exists(path)) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      continue;
    }
    // Capturing starts before the contents are first asked for, because that is when the error is
    // logged.
    engine::LogCapture log;
    EXPECT_FALSE(later->isRead());
    // Asking for the nodes triggers the read. The failure shows as an empty list and not as an
    // exception.
    EXPECT_TRUE(later->nodes().empty());
    // A second request after the failure still gives a mesh, with no triangles, and must not log
    // the error again.
    EXPECT_EQ(later->bake()->triangles(), 0u) << "nothing to draw";
    EXPECT_EQ(log.count(engine::LogLevel::Error, path), 1) << "reported once, naming the file";
    EXPECT_EQ(log.count(engine::LogLevel::Error, c.says), 1);
  }
}

TEST_F(ModelTest, AModelReadLaterHasWhatReadingItNowGives) {
  const std::string path = write(armModel(), "arm.glb");
  auto now = Model::read(path, "arm.glb");
  auto later = Model::readLater(path, "arm.glb");
  EXPECT_FALSE(later->isRead());
  // No explicit read call is needed: isRead() turns true as a side effect of this request.
  ASSERT_NE(later->bakeSkinned("Body"), nullptr) << "asking for the contents reads the file";
  EXPECT_TRUE(later->isRead());
  // Compares sizes as a sign that both ways yield the same contents; the values themselves are
  // covered by the posing test.
  EXPECT_EQ(later->nodes().size(), now->nodes().size());
  EXPECT_EQ(later->animations().size(), now->animations().size());
  EXPECT_EQ(later->bakeSkinned("Body")->rest.data.vertices.size(), now->bakeSkinned("Body")->rest.data.vertices.size());
  EXPECT_EQ(later->restPose().size(), now->restPose().size());
}

}  // namespace

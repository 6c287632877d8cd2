/*
 * Reads glTF files into models in the engine's left-handed space and bakes their nodes into meshes
 * ready to draw. Model::read decodes with tinygltf, then takes images, materials, meshes, nodes,
 * skins and clips in that order, since later steps check their indices against what earlier ones
 * filled. readLater only notes the path; ensureRead, which the look-ups and bakes here call first,
 * then reads on first use. gather walks a subtree and merges it by material for bake, while
 * bakeSkinned keeps one mesh's joints and weights. Both bakes are cached by node name.
 */
#include "platform/render/Model.h"

#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include "platform/core/Assets.h"
#include "platform/io/JsonFloat.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMesh.h"

namespace engine {

namespace {

// Mirrors X: the same point in the engine's left-handed space.
const Matrix4 kFlipX = glm::scale(Matrix4(1), Vector3(-1, 1, 1));

// Applies a plain 2.2 gamma, so linear 0.5 becomes about 0.73. Clamping comes first because a
// negative number raised to a fraction is NaN.
float toDisplay(double linear) {
  // glTF colour factors are linear; the engine's colours are display values.
  return static_cast<float>(std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / 2.2));
}

// What is wrong with one part of a file; Model::read puts the file's path in front.
struct PartError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A number of the file as a float: one beyond float range is refused, since converting it is
// undefined and a transform of infinity draws nothing.
float toFloat(double number, const std::string& what) {
  float out = 0;
  if (!floatFromJsonNumber(number, out)) throw PartError(what + ": a number beyond float range");
  return out;
}

// Reads three entries without checking; callers test for a size of 3 first.
Vector3 toVector3(const std::vector<double>& v, const std::string& what) {
  return Vector3(toFloat(v[0], what), toFloat(v[1], what), toFloat(v[2], what));
}

// Uses the node's matrix when it has all 16 numbers, otherwise composes translation, rotation and
// scale, where a missing one counts as identity.
Matrix4 nodeMatrix(const tinygltf::Node& n, const std::string& what) {
  Matrix4 m(1);
  if (n.matrix.size() == 16) {
    // glTF and glm both store matrices column by column, so the numbers go straight across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = toFloat(n.matrix[static_cast<size_t>(i)], what + " matrix");
  } else {
    Matrix4 t(1), r(1), s(1);
    if (n.translation.size() == 3) t = glm::translate(Matrix4(1), toVector3(n.translation, what + " translation"));
    // glTF writes quaternions as x, y, z, w while this constructor takes w first, hence index 3 in
    // front.
    if (n.rotation.size() == 4)
      r = glm::mat4_cast(Quaternion(toFloat(n.rotation[3], what + " rotation"), toFloat(n.rotation[0], what + " rotation"),
                                    toFloat(n.rotation[1], what + " rotation"), toFloat(n.rotation[2], what + " rotation")));
    if (n.scale.size() == 3) s = glm::scale(Matrix4(1), toVector3(n.scale, what + " scale"));
    // Scale acts first, then rotation, then translation, the order glTF prescribes.
    m = t * r * s;
  }
  // Conjugating by the mirror keeps the node's meaning in the mirrored space.
  return kFlipX * m * kFlipX;
}

// A node's translation, rotation and scale in the engine's mirrored space (see nodeMatrix).
NodeTRS nodeTRS(const tinygltf::Node& n, const std::string& what) {
  NodeTRS out;
  if (n.translation.size() == 3) {
    Vector3 t = toVector3(n.translation, what + " translation");
    // Gives what the conjugation in nodeMatrix gives: a translation of (2, 1, 0) becomes (-2, 1,
    // 0).
    out.translation = Vector3(-t.x, t.y, t.z);
  }
  if (n.rotation.size() == 4) {
    // Mirroring X keeps a turn about X and reverses turns about Y and Z.
    out.rotation = Quaternion(toFloat(n.rotation[3], what + " rotation"), toFloat(n.rotation[0], what + " rotation"),
                              -toFloat(n.rotation[1], what + " rotation"), -toFloat(n.rotation[2], what + " rotation"));
  }
  // Scale needs no sign change, because mirroring before and after a scale along the axes cancels
  // out.
  if (n.scale.size() == 3) out.scale = toVector3(n.scale, what + " scale");
  return out;
}

// The bytes an accessor reads: `count` elements of `element` bytes, `stride` apart, from `start`.
// Checked against the buffer and its view without overflowing, whatever sizes the file gives.
void checkExtent(const tinygltf::Accessor& a, const tinygltf::BufferView& v, const tinygltf::Buffer& b, size_t stride,
                 size_t element, const std::string& what) {
  // The end of the view inside the buffer, or 0 when the view does not fit. The test subtracts
  // instead of adding, because byteOffset + byteLength could wrap around. With a limit of 0, every
  // accessor that has elements is refused below.
  const size_t limit = std::min(b.data.size(), v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset
                                                   ? size_t(0)
                                                   : v.byteOffset + v.byteLength);
  // Nothing will be read, so there is no extent to check, and count - 1 below would wrap around.
  if (a.count == 0) return;
  const size_t start = v.byteOffset + a.byteOffset;
  // The order matters: each test keeps the subtractions after it from wrapping, and start <
  // v.byteOffset catches a wrapped sum. With limit 100, start 40, element 12 and stride 16, (100 -
  // 40 - 12) / 16 is 3, so four elements fit, the last one ending exactly at 100.
  if (a.byteOffset > limit || start < v.byteOffset || start > limit || element > limit - start ||
      (a.count - 1) > (limit - start - element) / stride)
    throw PartError(what + ": runs past its buffer");
}

const tinygltf::Buffer& bufferOf(const tinygltf::Model& g, const tinygltf::BufferView& v, const std::string& what) {
  // glTF refers to things by number and the numbers come straight from the file, so each one is
  // range checked before it is used as an index.
  if (v.buffer < 0 || v.buffer >= static_cast<int>(g.buffers.size())) throw PartError(what + ": no such buffer");
  return g.buffers[static_cast<size_t>(v.buffer)];
}

// Reads one accessor as floats, `components` per element.
std::vector<float> readFloats(const tinygltf::Model& g, int accessorIndex, int components, const std::string& what) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(g.accessors.size()))
    throw PartError(what + ": no such accessor");
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(accessorIndex)];
  // Normalised integers, which glTF also allows for texture coordinates and weights, are refused
  // rather than converted.
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) throw PartError(what + ": not stored as floats");
  if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components)
    throw PartError(what + ": wrong element size");
  // An accessor may have no view in glTF, which tinygltf shows as -1; such accessors are refused
  // here.
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
    throw PartError(what + ": no buffer view");
  const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
  const tinygltf::Buffer& b = bufferOf(g, v, what);
  // A byteStride of 0 means tightly packed, so three floats step by 12 bytes; interleaved
  // attributes give a larger step.
  size_t stride = v.byteStride ? v.byteStride : sizeof(float) * static_cast<size_t>(components);
  size_t start = v.byteOffset + a.byteOffset;
  checkExtent(a, v, b, stride, sizeof(float) * static_cast<size_t>(components), what);
  // Sized only after checkExtent has held count against the bytes really present, so an absurd
  // count in the file is refused before it can ask for memory.
  std::vector<float> out(a.count * static_cast<size_t>(components));
  // Copied with memcpy because the file need not place the bytes where a float may be read
  // directly.
  for (size_t i = 0; i < a.count; ++i)
    std::memcpy(&out[i * static_cast<size_t>(components)], &b.data[start + i * stride],
                sizeof(float) * static_cast<size_t>(components));
  return out;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. Whether they point at existing vertices is checked
// by Model::read, which knows the vertex count.
std::vector<uint32_t> readIndices(const tinygltf::Model& g, int accessorIndex, const std::string& what) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(g.accessors.size()))
    throw PartError(what + ": no such accessor");
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(accessorIndex)];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
    throw PartError(what + ": no buffer view");
  const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
  const tinygltf::Buffer& b = bufferOf(g, v, what);
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size != 1 && size != 2 && size != 4) throw PartError(what + ": indices of unknown type");
  size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(size);
  size_t start = v.byteOffset + a.byteOffset;
  checkExtent(a, v, b, stride, static_cast<size_t>(size), what);
  std::vector<uint32_t> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = &b.data[start + i * stride];
    // glTF stores shorts low byte first: bytes 0x34, 0x12 give 0x1234.
    if (size == 1) out[i] = p[0];
    else if (size == 2) out[i] = static_cast<uint32_t>(p[0] | (p[1] << 8));
    else std::memcpy(&out[i], p, 4);
  }
  return out;
}

// Reads a JOINTS_0 accessor: four unsigned bytes or shorts per vertex.
std::vector<std::array<uint16_t, 4>> readJoints(const tinygltf::Model& g, int accessorIndex, const std::string& what) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(g.accessors.size()))
    throw PartError(what + ": no such accessor");
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(accessorIndex)];
  // The four numbers index the skin's joint list, not the model's nodes. Their range cannot be
  // checked here, since the skin is named by the node that uses the mesh; Model::read does it once
  // both are known.
  if (a.type != TINYGLTF_TYPE_VEC4) throw PartError(what + ": not four joints a vertex");
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
    throw PartError(what + ": not stored as unsigned bytes or shorts");
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
    throw PartError(what + ": no buffer view");
  const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
  const tinygltf::Buffer& b = bufferOf(g, v, what);
  const size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1 : 2;
  // One packed vertex takes 4 bytes for byte joints and 8 for shorts.
  size_t stride = v.byteStride ? v.byteStride : size * 4;
  size_t start = v.byteOffset + a.byteOffset;
  checkExtent(a, v, b, stride, size * 4, what);
  std::vector<std::array<uint16_t, 4>> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = &b.data[start + i * stride];
    for (size_t k = 0; k < 4; ++k)
      out[i][k] = size == 1 ? p[k] : static_cast<uint16_t>(p[k * 2] | (p[k * 2 + 1] << 8));
  }
  return out;
}

// The skins: joints and inverse bind matrices, each checked against the file.
std::vector<ModelSkin> readSkins(const tinygltf::Model& g) {
  std::vector<ModelSkin> out;
  for (size_t i = 0; i < g.skins.size(); ++i) {
    const tinygltf::Skin& src = g.skins[i];
    // Used in error messages, so an unnamed skin is told apart by its number.
    const std::string what = "skin " + (src.name.empty() ? std::to_string(i) : src.name);
    ModelSkin skin;
    skin.name = src.name;
    if (src.joints.empty()) throw PartError(what + " joints: none");
    // Vertices hold joint numbers as uint16_t, whose highest value is 65535.
    if (src.joints.size() > 65536) throw PartError(what + " joints: more than a vertex can name");
    for (int j : src.joints) {
      if (j < 0 || j >= static_cast<int>(g.nodes.size()))
        throw PartError(what + " joints: node " + std::to_string(j) + " out of range");
      skin.joints.push_back(j);
    }
    // Without matrices in the file each joint's inverse bind is the identity, as glTF defines.
    skin.inverseBind.assign(skin.joints.size(), Matrix4(1));
    if (src.inverseBindMatrices >= 0) {
      std::vector<float> m = readFloats(g, src.inverseBindMatrices, 16, what + " inverseBindMatrices");
      // Spare matrices are ignored; fewer than one per joint would make the loop below read past
      // the end.
      if (m.size() / 16 < skin.joints.size())
        throw PartError(what + " inverseBindMatrices: " + std::to_string(m.size() / 16) + " for " +
                        std::to_string(skin.joints.size()) + " joints");
      for (size_t j = 0; j < skin.joints.size(); ++j) {
        Matrix4 bind;
        for (int k = 0; k < 16; ++k) {
          float f = m[j * 16 + static_cast<size_t>(k)];
          // readFloats copies raw bits, so NaN and infinity can arrive here, unlike node numbers,
          // which pass through toFloat.
          if (!std::isfinite(f)) throw PartError(what + " inverseBindMatrices: a number that is not finite");
          glm::value_ptr(bind)[k] = f;
        }
        // The spaces on both sides of this matrix are mirrored, so it is conjugated just as
        // nodeMatrix does.
        skin.inverseBind[j] = kFlipX * bind * kFlipX;
      }
    }
    out.push_back(std::move(skin));
  }
  return out;
}

// The clips: each channel's keys, checked (times that never go back, values of the path's
// size) and mirrored into the engine's space like the nodes.
std::vector<ModelAnimation> readAnimations(const tinygltf::Model& g) {
  std::vector<ModelAnimation> out;
  for (size_t i = 0; i < g.animations.size(); ++i) {
    const tinygltf::Animation& src = g.animations[i];
    ModelAnimation clip;
    // Gives an unnamed clip a name such as "animation 2", so findAnimation can still reach it.
    clip.name = src.name.empty() ? "animation " + std::to_string(i) : src.name;
    const std::string what = "animation " + clip.name;
    for (size_t c = 0; c < src.channels.size(); ++c) {
      const tinygltf::AnimationChannel& ch = src.channels[c];
      const std::string at = what + " channel " + std::to_string(c);
      ModelChannel channel;
      if (ch.target_path == "translation") channel.path = ModelChannel::Path::Translation;
      else if (ch.target_path == "rotation") channel.path = ModelChannel::Path::Rotation;
      else if (ch.target_path == "scale") channel.path = ModelChannel::Path::Scale;
      else continue;  // morph target weights: no model of ours has them
      if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size()))
        throw PartError(at + " target node: " + std::to_string(ch.target_node) + " out of range");
      // globalMatrices keeps the fixed matrix of such a node whatever the pose says, so the
      // channel would have no effect.
      if (g.nodes[static_cast<size_t>(ch.target_node)].matrix.size() == 16)
        throw PartError(at + " target node: " + g.nodes[static_cast<size_t>(ch.target_node)].name +
                        " is placed by a matrix, which a clip cannot move");
      channel.node = ch.target_node;
      if (ch.sampler < 0 || ch.sampler >= static_cast<int>(src.samplers.size()))
        throw PartError(at + " sampler: " + std::to_string(ch.sampler) + " out of range");
      const tinygltf::AnimationSampler& sampler = src.samplers[static_cast<size_t>(ch.sampler)];
      // An omitted interpolation means LINEAR in glTF. CUBICSPLINE is refused: it stores three
      // values per key, while the checks below expect one.
      if (sampler.interpolation == "STEP") channel.step = true;
      else if (!sampler.interpolation.empty() && sampler.interpolation != "LINEAR")
        throw PartError(at + " interpolation: " + sampler.interpolation.substr(0, 32) + " is not LINEAR or STEP");
      channel.times = readFloats(g, sampler.input, 1, at + " input");
      // Rotations are quaternions of four floats, the other two paths are vectors of three.
      const int width = channel.path == ModelChannel::Path::Rotation ? 4 : 3;
      channel.values = readFloats(g, sampler.output, width, at + " output");
      if (channel.times.empty()) throw PartError(at + " input: no keys");
      // One value per key is needed: 5 rotation keys go with 20 floats. The mirroring loop below
      // relies on it.
      if (channel.values.size() != channel.times.size() * static_cast<size_t>(width))
        throw PartError(at + " output: " + std::to_string(channel.values.size() / static_cast<size_t>(width)) +
                        " values for " + std::to_string(channel.times.size()) + " keys");
      for (size_t k = 0; k < channel.times.size(); ++k) {
        // Equal neighbouring times pass, so code that interpolates between keys must expect an
        // interval of 0. The comparison with the previous key also relies on that key having been
        // found finite.
        if (!std::isfinite(channel.times[k]) || channel.times[k] < 0 || (k > 0 && channel.times[k] < channel.times[k - 1]))
          throw PartError(at + " input: key times must be finite, from 0 and never decreasing");
      }
      for (float& v : channel.values)
        if (!std::isfinite(v)) throw PartError(at + " output: a value that is not finite");
      // The same sign changes as in nodeTRS, so that animated and resting values mix in one pose;
      // scales stay as they are.
      for (size_t k = 0; k < channel.times.size(); ++k) {
        float* v = &channel.values[k * static_cast<size_t>(width)];
        if (channel.path == ModelChannel::Path::Translation) v[0] = -v[0];
        if (channel.path == ModelChannel::Path::Rotation) v[1] = -v[1], v[2] = -v[2];
      }
      // Times never decrease, so the last key is the latest. Channels ending at 1.0 and 1.5 make a
      // clip of 1.5.
      clip.duration = std::max(clip.duration, channel.times.back());
      clip.channels.push_back(std::move(channel));
    }
    out.push_back(std::move(clip));
  }
  return out;
}

}  // namespace

std::shared_ptr<Model> Model::read(const std::string& path, const std::string& name) {
  namespace fs = std::filesystem;
  if (!fs::is_regular_file(path)) throw std::runtime_error("model " + path + ": no such file");
  tinygltf::TinyGLTF reader;
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  try {
    // Only a name ending in exactly ".gltf" is read as text; any other goes to the binary reader.
    ok = path.size() > 5 && path.substr(path.size() - 5) == ".gltf" ? reader.LoadASCIIFromFile(&g, &err, &warn, path)
                                                                    : reader.LoadBinaryFromFile(&g, &err, &warn, path);
  } catch (const std::exception& e) {
    // An exception leaves ok false, so it ends in the same message as an ordinary read failure.
    err = e.what();
  }
  if (!ok) throw std::runtime_error("model " + path + ": not a readable glTF file" + (err.empty() ? "" : ": " + err));

  auto model = std::make_shared<Model>(name);
  // Puts the path in front of a message. What it makes is a plain runtime_error, so the catch for
  // PartError at the end passes it through and the path is not added twice.
  auto fail = [&](const std::string& what) { return std::runtime_error("model " + path + ": " + what); };
  try {

    for (size_t i = 0; i < g.images.size(); ++i) {
      const tinygltf::Image& src = g.images[i];
      if (src.width <= 0 || src.height <= 0 || src.image.empty())
        throw fail("image " + std::to_string(i) + " could not be decoded");
      const size_t pixels = static_cast<size_t>(src.width) * static_cast<size_t>(src.height);
      // The copying loop below trusts width, height and channels: a 16x16 RGB image needs 768
      // bytes.
      if (src.bits == 8 && src.component >= 1 && src.component <= 4 && src.image.size() < pixels * static_cast<size_t>(src.component))
        throw fail("image " + std::to_string(i) + " holds fewer pixels than its size");
      auto img = std::make_shared<ModelImage>();
      // Unique within the model, and reused as the texture name of the materials that show this
      // image.
      img->name = name + "#image" + std::to_string(i);
      img->width = src.width;
      img->height = src.height;
      if (src.component == 4 && src.bits == 8) {
        img->rgba = src.image;
      } else if (src.bits == 8 && src.component >= 1 && src.component <= 3) {
        img->rgba.resize(static_cast<size_t>(src.width) * static_cast<size_t>(src.height) * 4);
        // Widens to four channels with opaque alpha: RGB keeps its three values, and a single grey
        // channel is repeated in all three.
        for (size_t p = 0; p < img->rgba.size() / 4; ++p)
          for (int c = 0; c < 4; ++c)
            img->rgba[p * 4 + static_cast<size_t>(c)] =
                c == 3 ? 255 : src.image[p * static_cast<size_t>(src.component) + static_cast<size_t>(std::min(c, src.component - 1))];
      } else {
        throw fail("image " + std::to_string(i) + " is not 8 bits per channel");
      }
      model->images_.push_back(std::move(img));
    }

    for (size_t i = 0; i < g.materials.size(); ++i) {
      const tinygltf::Material& src = g.materials[i];
      auto m = std::make_shared<Material>(src.name.empty() ? "material " + std::to_string(i) : src.name);
      const auto& f = src.pbrMetallicRoughness.baseColorFactor;
      // Alpha is coverage, not light, so it is clamped but not gamma corrected.
      m->color = Color{toDisplay(f[0]), toDisplay(f[1]), toDisplay(f[2]), static_cast<float>(std::clamp(f[3], 0.0, 1.0))};
      if (src.emissiveFactor.size() == 3)
        m->emission = Color{toDisplay(src.emissiveFactor[0]), toDisplay(src.emissiveFactor[1]),
                            toDisplay(src.emissiveFactor[2]), 1};
      // Smoothness is the complement of glTF's roughness: 0.7 becomes 0.3.
      m->smoothness = 1.0f - static_cast<float>(std::clamp(src.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0));
      // The other alpha modes, OPAQUE and MASK, leave the shader at Standard.
      if (src.alphaMode == "BLEND") m->shader = Material::Shader::Transparent;
      int tex = src.pbrMetallicRoughness.baseColorTexture.index;
      // A negative index means the material has no base colour texture.
      if (tex >= 0) {
        if (tex >= static_cast<int>(g.textures.size())) throw fail("material " + m->name() + " names a missing texture");
        // A texture refers to its image by number, so the number is checked against the images
        // already converted above.
        int source = g.textures[static_cast<size_t>(tex)].source;
        if (source < 0 || source >= static_cast<int>(model->images_.size()))
          throw fail("material " + m->name() + "'s texture has no image");
        // Materials that use the same image share one copy of its pixels.
        m->textureImage = model->images_[static_cast<size_t>(source)];
        m->texture = m->textureImage->name;
      }
      model->materials_.push_back(std::move(m));
    }

    for (size_t i = 0; i < g.meshes.size(); ++i) {
      const tinygltf::Mesh& src = g.meshes[i];
      SourceMesh mesh;
      for (size_t p = 0; p < src.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = src.primitives[p];
        std::string what = "mesh " + src.name + " primitive " + std::to_string(p);
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;  // points and lines are not drawn
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) throw fail(what + " has no positions");
        std::vector<float> positions = readFloats(g, pos->second, 3, what + " positions");
        size_t count = positions.size() / 3;
        std::vector<float> normals, uvs;
        if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end())
          normals = readFloats(g, n->second, 3, what + " normals");
        if (auto t = prim.attributes.find("TEXCOORD_0"); t != prim.attributes.end())
          uvs = readFloats(g, t->second, 2, what + " texture coordinates");
        // An empty list means the attribute is absent, which is allowed; one that is present must
        // cover each vertex.
        if ((!normals.empty() && normals.size() != count * 3) || (!uvs.empty() && uvs.size() != count * 2))
          throw fail(what + ": attributes of different lengths");
        std::vector<uint32_t> indices;
        if (prim.indices >= 0) {
          indices = readIndices(g, prim.indices, what + " indices");
        } else {
          // Without indices the vertices are taken in order, each three forming a triangle, so the
          // code below has one case to handle.
          indices.resize(count);
          for (size_t k = 0; k < count; ++k) indices[k] = static_cast<uint32_t>(k);
        }
        // The corner swap below and the triangle loop in gather step by three without looking at
        // the end.
        if (indices.size() % 3) throw fail(what + ": index count is not a multiple of three");
        // The only range check on indices: gather and bakeSkinned use them unchecked to reach into
        // the vertices.
        for (uint32_t k : indices)
          if (k >= count) throw fail(what + ": index " + std::to_string(k) + " beyond its " + std::to_string(count) + " vertices");
        // A material of -1 passes: it means the primitive names none, and it is carried along as a
        // part of its own.
        if (prim.material >= static_cast<int>(model->materials_.size())) throw fail(what + " names a missing material");
        std::vector<std::array<uint16_t, 4>> joints;
        std::vector<float> weights;
        auto jointsAt = prim.attributes.find("JOINTS_0");
        auto weightsAt = prim.attributes.find("WEIGHTS_0");
        // True when exactly one of the two attributes is present.
        if ((jointsAt == prim.attributes.end()) != (weightsAt == prim.attributes.end()))
          throw fail(what + ": JOINTS_0 and WEIGHTS_0 come together");
        if (jointsAt != prim.attributes.end()) {
          joints = readJoints(g, jointsAt->second, what + " JOINTS_0");
          weights = readFloats(g, weightsAt->second, 4, what + " WEIGHTS_0");
          if (joints.size() != count || weights.size() != count * 4) throw fail(what + ": attributes of different lengths");
          for (size_t k = 0; k < count; ++k) {
            const float* w = &weights[k * 4];
            float sum = 0;
            for (int c = 0; c < 4; ++c) {
              if (!std::isfinite(w[c]) || w[c] < 0) throw fail(what + " WEIGHTS_0: vertex " + std::to_string(k) + " has a weight below 0 or not finite");
              sum += w[c];
            }
            // Allows for rounding in the file: a sum of 0.995 passes and 0.98 is refused. The
            // weights are kept as read, not rescaled to 1.
            if (std::fabs(sum - 1) > 0.01f)
              throw fail(what + " WEIGHTS_0: the weights of vertex " + std::to_string(k) + " sum to " + std::to_string(sum) + ", not 1");
          }
        }
        // Joints and weights run parallel to the vertices, so mixing both kinds would shift them
        // against each other. The first primitive with vertices decides which kind the mesh is.
        if (!mesh.vertices.empty() && mesh.joints.empty() != joints.empty())
          throw fail(what + ": skinned and unskinned primitives in one mesh");

        // All primitives share one vertex list, so their indices are moved along: after 100
        // vertices, index 3 of the next primitive becomes 103.
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (size_t k = 0; k < count; ++k) {
          MeshVertex v;
          // Positions and normals are mirrored in X here, matching the node matrices, bind
          // matrices and clips.
          v.position = Vector3(-positions[k * 3], positions[k * 3 + 1], positions[k * 3 + 2]);
          if (!normals.empty()) v.normal = Vector3(-normals[k * 3], normals[k * 3 + 1], normals[k * 3 + 2]);
          else v.normal = Vector3(0, 1, 0);
          if (!uvs.empty()) v.uv = Vector2(uvs[k * 2], uvs[k * 2 + 1]);
          mesh.vertices.push_back(v);
          if (!joints.empty()) {
            mesh.joints.push_back(joints[k]);
            mesh.weights.push_back(Vector4(weights[k * 4], weights[k * 4 + 1], weights[k * 4 + 2], weights[k * 4 + 3]));
          }
        }
        MeshPart part;
        // Taken before this primitive's indices are added, so it marks where they begin.
        part.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        part.indexCount = static_cast<uint32_t>(indices.size());
        part.material = prim.material;
        // Mirroring X turns every triangle inside out: swap two corners to keep it facing out.
        for (size_t k = 0; k < indices.size(); k += 3) {
          mesh.indices.push_back(base + indices[k]);
          mesh.indices.push_back(base + indices[k + 2]);
          mesh.indices.push_back(base + indices[k + 1]);
        }
        mesh.parts.push_back(part);
      }
      // Added even when no primitive was kept, because nodes refer to meshes by their number in
      // the file.
      model->meshes_.push_back(std::move(mesh));
    }

    // Sized up front because a node writes its number into its children, which may come later in
    // the list.
    model->nodes_.resize(g.nodes.size());
    for (size_t i = 0; i < g.nodes.size(); ++i) {
      const tinygltf::Node& src = g.nodes[i];
      ModelNode& n = model->nodes_[i];
      n.name = src.name;
      n.local = nodeMatrix(src, "node " + src.name);
      n.hasMatrix = src.matrix.size() == 16;
      // A node placed by a matrix keeps the default rest values; globalMatrices uses its local
      // matrix instead.
      if (!n.hasMatrix) n.rest = nodeTRS(src, "node " + src.name);
      n.mesh = src.mesh;
      // Negative means no mesh, and likewise no skin below.
      if (n.mesh >= static_cast<int>(model->meshes_.size())) throw fail("node " + src.name + " names a missing mesh");
      n.skin = src.skin;
      if (n.skin >= static_cast<int>(g.skins.size())) throw fail("node " + src.name + " skin: " + std::to_string(n.skin) + " out of range");
      for (int c : src.children) {
        if (c < 0 || c >= static_cast<int>(g.nodes.size()) || c == static_cast<int>(i))
          throw fail("node " + src.name + " has a child out of range");
        // The hierarchy must be a tree, or gather would draw shared nodes twice. A child listed
        // twice by the same node is refused here too.
        if (model->nodes_[static_cast<size_t>(c)].parent >= 0) throw fail("node " + g.nodes[static_cast<size_t>(c)].name + " has two parents");
        model->nodes_[static_cast<size_t>(c)].parent = static_cast<int>(i);
        n.children.push_back(c);
      }
    }
    // The checks below need skins_ filled; errors from these two readers arrive as PartError and
    // get their path in the catch.
    model->skins_ = readSkins(g);
    model->animations_ = readAnimations(g);
    // A skinned mesh's joints must be joints of the skin its node names.
    for (const ModelNode& n : model->nodes_) {
      if (n.mesh < 0 || n.skin < 0) continue;
      const SourceMesh& mesh = model->meshes_[static_cast<size_t>(n.mesh)];
      // Joint numbers are per skin, and several nodes may use one mesh with different skins, so
      // each pairing is checked.
      const size_t joints = model->skins_[static_cast<size_t>(n.skin)].joints.size();
      for (size_t v = 0; v < mesh.joints.size(); ++v)
        for (uint16_t j : mesh.joints[v])
          if (j >= joints)
            throw fail("node " + n.name + " JOINTS_0: vertex " + std::to_string(v) + " names joint " + std::to_string(j) +
                       ", beyond the skin's " + std::to_string(joints));
    }
    const std::vector<int>* sceneNodes = nullptr;
    if (g.defaultScene >= static_cast<int>(g.scenes.size())) throw fail("the default scene " + std::to_string(g.defaultScene) + " does not exist");
    // A default scene of -1 means the file names none, and the first scene is taken.
    if (!g.scenes.empty()) sceneNodes = &g.scenes[static_cast<size_t>(std::max(0, g.defaultScene))].nodes;
    for (size_t i = 0; i < model->nodes_.size(); ++i) {
      bool inScene = !sceneNodes || std::find(sceneNodes->begin(), sceneNodes->end(), static_cast<int>(i)) != sceneNodes->end();
      // With no scenes at all, each parentless node is a root. One that the scene leaves out is
      // not part of the whole model, but can still be baked by its name.
      if (model->nodes_[i].parent < 0 && inScene) model->roots_.push_back(static_cast<int>(i));
    }
    // A cycle would leave nodes with parents but no way up to a root; walking it would not end.
    // A chain deeper than any model needs would overflow the stack of the recursive bake.
    constexpr size_t kMaxDepth = 256;
    for (size_t i = 0; i < model->nodes_.size(); ++i) {
      int at = static_cast<int>(i);
      // Climbs from each node to its top. A climb of more steps than there are nodes must have
      // come round to a node again; in a model with many nodes the depth limit may report a cycle
      // first.
      for (size_t steps = 0; at >= 0; ++steps) {
        if (steps > model->nodes_.size()) throw fail("node " + model->nodes_[i].name + " is its own ancestor");
        if (steps > kMaxDepth) throw fail("node " + model->nodes_[i].name + " is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        at = model->nodes_[static_cast<size_t>(at)].parent;
      }
    }
    // Starts from all parentless nodes, in the scene or not, so that globalMatrices places each
    // node.
    for (size_t i = 0; i < model->nodes_.size(); ++i)
      if (model->nodes_[i].parent < 0) model->parentsFirst_.push_back(static_cast<int>(i));
    // The list grows while it is walked, level by level: node 0 with children 1 and 2, where 1 has
    // child 3, gives 0, 1, 2, 3. The loop counts by index because push_back may move the storage.
    // It ends because cycles were refused above.
    for (size_t k = 0; k < model->parentsFirst_.size(); ++k)
      for (int c : model->nodes_[static_cast<size_t>(model->parentsFirst_[k])].children) model->parentsFirst_.push_back(c);
  } catch (const PartError& e) {
    throw fail(e.what());
  }
  return model;
}

std::shared_ptr<Model> Model::readLater(const std::string& path, const std::string& name) {
  // Checked at once, so a missing file fails on loading even if its contents are never asked for.
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("model " + path + ": no such file");
  auto model = std::make_shared<Model>(name);
  model->pendingPath_ = path;
  return model;
}

const Model& Model::ensureRead() const {
  if (pendingPath_.empty()) return *this;
  // The path is taken and cleared before reading, so the file is tried once. If it cannot be read,
  // the error is logged and the model stays empty: look-ups by name then find nothing, instead of
  // failing anew on each call.
  const std::string path = std::move(pendingPath_);
  pendingPath_.clear();
  try {
    std::shared_ptr<Model> m = read(path, name());
    Model& self = const_cast<Model&>(*this);
    // Each list that read() fills must be moved here; one left out would be empty only in models
    // that are read late.
    self.nodes_ = std::move(m->nodes_);
    self.roots_ = std::move(m->roots_);
    self.meshes_ = std::move(m->meshes_);
    self.materials_ = std::move(m->materials_);
    self.images_ = std::move(m->images_);
    self.skins_ = std::move(m->skins_);
    self.animations_ = std::move(m->animations_);
    self.parentsFirst_ = std::move(m->parentsFirst_);
  } catch (const std::exception& e) {
    Log::error(e.what());
  }
  return *this;
}

int Model::findNode(const std::string& name) const {
  ensureRead();
  // Names need not be unique in glTF; the first node in file order wins.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Adds the geometry of a node and everything below it to out, one run per material, moved into the
// space toBakeSpace leads to. The node comes before its children, and this order decides the order
// of the runs and so of the finished parts.
void Model::gather(int node, const Matrix4& toBakeSpace, std::vector<Run>& out) const {
  const ModelNode& n = nodes_[static_cast<size_t>(node)];
  if (n.mesh >= 0) {
    const SourceMesh& mesh = meshes_[static_cast<size_t>(n.mesh)];
    glm::mat3 linear(toBakeSpace);
    // The inverse transpose keeps normals at right angles to their surface when the scale is
    // uneven; the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative determinant, as from a scale of (-1, 1, 1), turns triangles inside out; swapping
    // two corners below turns them back.
    bool mirrored = glm::determinant(linear) < 0;
    for (const MeshPart& part : mesh.parts) {
      auto found = std::find_if(out.begin(), out.end(), [&](const Run& r) { return r.material == part.material; });
      // Inserting may move the runs, so the references to the run's lists are taken only
      // afterwards.
      if (found == out.end()) found = out.insert(out.end(), Run{part.material, {}, {}});
      auto& vertices = found->vertices;
      auto& indices = found->indices;
      // Only the vertices this part uses, renumbered in the order the part first uses them
      // (a table by source vertex: the indices are dense).
      constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();
      std::vector<uint32_t> renumber(mesh.vertices.size(), kUnused);
      for (uint32_t k = 0; k < part.indexCount; ++k) {
        uint32_t src = mesh.indices[part.firstIndex + k];
        if (renumber[src] == kUnused) {
          // Counts on from what the run already holds: with 50 vertices there, source indices 7,
          // 9, 7 become 50, 51, 50.
          renumber[src] = static_cast<uint32_t>(vertices.size());
          MeshVertex v = mesh.vertices[src];
          v.position = Vector3(toBakeSpace * Vector4(v.position, 1));
          // The normal matrix also changes lengths under scaling, so the result is brought back to
          // length 1.
          v.normal = glm::normalize(normalMatrix * v.normal);
          vertices.push_back(v);
        }
      }
      for (uint32_t k = 0; k < part.indexCount; k += 3) {
        uint32_t a = renumber[mesh.indices[part.firstIndex + k]];
        uint32_t b = renumber[mesh.indices[part.firstIndex + k + 1]];
        uint32_t c = renumber[mesh.indices[part.firstIndex + k + 2]];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
      }
    }
  }
  // The child's local matrix goes on the right, so it applies before its ancestors'. The depth
  // limit in read() bounds this recursion.
  for (int c : n.children) gather(c, toBakeSpace * nodes_[static_cast<size_t>(c)].local, out);
}

std::shared_ptr<const PartedMesh> Model::bake(const std::string& node) const {
  ensureRead();
  // Each node is baked once and its mesh shared by all callers, which is why it is handed out as
  // const.
  if (auto it = baked_.find(node); it != baked_.end()) return it->second;
  std::vector<Run> byMaterial;
  if (node.empty()) {
    // For the whole model the roots' own transforms count, because no object stands in for them.
    for (int r : roots_) gather(r, nodes_[static_cast<size_t>(r)].local, byMaterial);
  } else {
    int at = findNode(node);
    // An unknown name gives null and is not cached; MeshRenderer::validate turns it into its error
    // message.
    if (at < 0) return nullptr;
    // Starts from the identity, so a named node's own transform and its ancestors' are left out:
    // the mesh is in the node's space and the drawing object places it.
    gather(at, Matrix4(1), byMaterial);
  }
  auto out = std::make_shared<PartedMesh>();
  for (const Run& run : byMaterial) {
    const auto& vertices = run.vertices;
    const auto& indices = run.indices;
    MeshPart part;
    part.material = run.material;
    part.firstIndex = static_cast<uint32_t>(out->data.indices.size());
    part.indexCount = static_cast<uint32_t>(indices.size());
    // Runs number their vertices from 0, so each is moved past those already added: after a run of
    // 24 vertices, index 0 becomes 24.
    auto base = static_cast<uint32_t>(out->data.vertices.size());
    for (uint32_t i : indices) out->data.indices.push_back(base + i);
    out->data.vertices.insert(out->data.vertices.end(), vertices.begin(), vertices.end());
    out->parts.push_back(part);
  }
  // An empty mesh has no extent to measure, so its bounds stay as constructed.
  if (!out->data.vertices.empty()) out->data.bounds(out->boundsMin, out->boundsMax);
  baked_[node] = out;
  return out;
}

const ModelAnimation* Model::findAnimation(const std::string& name) const {
  ensureRead();
  for (const ModelAnimation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

std::vector<NodeTRS> Model::restPose() const {
  ensureRead();
  std::vector<NodeTRS> pose(nodes_.size());
  // Entries are numbered like the file's nodes, so a clip channel's node number can index the pose
  // directly.
  for (size_t i = 0; i < nodes_.size(); ++i) pose[i] = nodes_[i].rest;
  return pose;
}

std::vector<Matrix4> Model::globalMatrices(const std::vector<NodeTRS>& pose) const {
  ensureRead();
  std::vector<Matrix4> global(nodes_.size(), Matrix4(1));
  // In this order a parent's matrix is finished before its children multiply by it.
  for (int i : parentsFirst_) {
    const ModelNode& n = nodes_[static_cast<size_t>(i)];
    // A pose shorter than the node list is allowed: nodes beyond its end keep their resting
    // matrix, as do nodes placed by a matrix.
    Matrix4 local = n.hasMatrix || static_cast<size_t>(i) >= pose.size() ? n.local : pose[static_cast<size_t>(i)].matrix();
    global[static_cast<size_t>(i)] = n.parent < 0 ? local : global[static_cast<size_t>(n.parent)] * local;
  }
  return global;
}

// Bakes the mesh of a single node, without its children, keeping joints and weights beside the
// vertices. Unlike bake(), it needs a name that matches a node, since an empty one does not stand
// for the whole model.
std::shared_ptr<const SkinnedMesh> Model::bakeSkinned(const std::string& node) const {
  ensureRead();
  if (auto it = bakedSkins_.find(node); it != bakedSkins_.end()) return it->second;
  int at = findNode(node);
  if (at < 0) return nullptr;
  const ModelNode& n = nodes_[static_cast<size_t>(at)];
  // Null tells the caller that the node has nothing to skin; this is not cached, so the question
  // is answered afresh each time.
  if (n.mesh < 0 || n.skin < 0 || meshes_[static_cast<size_t>(n.mesh)].joints.empty()) return nullptr;
  const SourceMesh& mesh = meshes_[static_cast<size_t>(n.mesh)];
  auto out = std::make_shared<SkinnedMesh>();
  out->skin = n.skin;
  // One part per material in the order they first appear, as bake() merges them; vertices keep
  // their joints and weights. The node's own transform does not apply: its joints place it.
  std::vector<int> order;
  for (const MeshPart& part : mesh.parts)
    if (std::find(order.begin(), order.end(), part.material) == order.end()) order.push_back(part.material);
  for (int material : order) {
    MeshPart merged;
    merged.material = material;
    merged.firstIndex = static_cast<uint32_t>(out->rest.data.indices.size());
    constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();
    // Kept per material, so parts with the same material share their common vertices, while a
    // vertex used under two materials is stored once for each.
    std::vector<uint32_t> renumber(mesh.vertices.size(), kUnused);  // by source vertex, in first use order
    for (const MeshPart& part : mesh.parts) {
      if (part.material != material) continue;
      for (uint32_t k = 0; k < part.indexCount; ++k) {
        uint32_t src = mesh.indices[part.firstIndex + k];
        if (renumber[src] == kUnused) {
          renumber[src] = static_cast<uint32_t>(out->rest.data.vertices.size());
          // The three lists grow together: entry i of each belongs to the same vertex.
          out->rest.data.vertices.push_back(mesh.vertices[src]);
          out->joints.push_back(mesh.joints[src]);
          out->weights.push_back(mesh.weights[src]);
        }
        // The corner order is kept, since no transform is applied that could turn the triangles.
        out->rest.data.indices.push_back(renumber[src]);
      }
    }
    // All of this material's indices lie together, so the count is the growth since firstIndex:
    // from 300 to 420 makes 120.
    merged.indexCount = static_cast<uint32_t>(out->rest.data.indices.size()) - merged.firstIndex;
    out->rest.parts.push_back(merged);
  }
  if (!out->rest.data.vertices.empty()) out->rest.data.bounds(out->rest.boundsMin, out->rest.boundsMax);
  bakedSkins_[node] = out;
  return out;
}

namespace {

// A run that draws nothing reads a model's file only if something asks for its contents.
std::shared_ptr<Asset> loadModel(Assets& assets, const std::string& name) {
  const std::string path = (std::filesystem::path(assets.contentDir()) / name).string();
  // The choice also decides how a damaged file shows up: read() throws while loading, whereas
  // readLater() leaves it to ensureRead, which logs it on first use.
  return RenderSystem::visualsSkipped() ? Model::readLater(path, name) : Model::read(path, name);
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(Model, loadModel)

}  // namespace engine

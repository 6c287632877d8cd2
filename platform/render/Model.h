#pragma once
// A model read from a binary glTF file (.glb): its node tree, meshes, materials and embedded
// images, as plain data with no GL, so headless runs and tests load the same models the window
// draws. Renderers name the model by its path in the content folder ("models/cars/Hatch.glb")
// and optionally one node of it ("Body"): bake() merges that node's subtree into one mesh with
// one part per material, so a car body of a dozen Blender objects costs a few draw calls.
//
// glTF is right-handed (a model's front faces +Z, its left side +X); the engine is left-handed
// with X to the right. Reading mirrors X and reverses the winding, so a model authored facing
// +Z keeps its front forward and its left wheel on the left.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {

class Material;

/// An image decoded to 8-bit RGBA, rows top first.
struct ModelImage {
  std::string name;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

/// A run of triangles drawn with one material.
struct MeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int material = -1;  // index in Model::materials(), -1: none
};

/// Geometry with its parts, in the space of the node it was baked for.
struct PartedMesh {
  MeshData data;
  std::vector<MeshPart> parts;
  Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  size_t triangles() const { return data.indices.size() / 3; }
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Matrix4 local{1};  // relative to the parent, engine coordinates
  int mesh = -1;     // index into the file's meshes, -1: none
};

class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "Model";

  explicit Model(std::string name) : Asset(std::move(name)) {}

  /// Reads a .glb file; throws std::runtime_error naming `path` when it is missing, is not
  /// glTF, or holds what cannot be drawn (no positions, indices out of range).
  static std::shared_ptr<Model> read(const std::string& path, const std::string& name);

  const std::vector<ModelNode>& nodes() const { return nodes_; }
  /// The first node of that name, -1 when there is none.
  int findNode(const std::string& name) const;
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  const std::vector<std::shared_ptr<const ModelImage>>& images() const { return images_; }

  /// The meshes under `node` (all root nodes when empty) merged in that node's space, one part
  /// per material, in the order the materials first appear (the node's own mesh first, so its
  /// first material is slot 0); null when no node has that name. Made once.
  std::shared_ptr<const PartedMesh> bake(const std::string& node = "") const;

 private:
  struct SourceMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;
  };
  struct Run {
    int material;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
  };
  void gather(int node, const Matrix4& toBakeSpace, std::vector<Run>& out) const;

  std::vector<ModelNode> nodes_;
  std::vector<int> roots_;
  std::vector<SourceMesh> meshes_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::shared_ptr<const ModelImage>> images_;
  mutable std::map<std::string, std::shared_ptr<const PartedMesh>> baked_;
};

}  // namespace engine

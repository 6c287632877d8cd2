#pragma once
// A model read from a binary glTF file (.glb): its node tree, meshes, materials and embedded
// images, as plain data with no GL, so headless runs and tests load the same models the window
// draws. Renderers name the model by its path in the content folder ("models/cars/Hatch.glb")
// and optionally one node of it ("Body"): bake() merges that node's subtree into one mesh with
// one part per material, so a car body of a dozen Blender objects costs a few draw calls.
// A node with a skin (joints, inverse bind matrices, per-vertex joints and weights) is also
// given as a SkinnedMesh by bakeSkinned(), and the file's animation clips are kept by name, so
// a character can be posed from a clip at a time (SkinnedMesh.h, ModelAnimation.h).
//
// glTF is right-handed (a model's front faces +Z, its left side +X); the engine is left-handed
// with X to the right. Reading mirrors X and reverses the winding, so a model authored facing
// +Z keeps its front forward and its left wheel on the left.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/render/ModelAnimation.h"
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
  // Counts changes to the vertices of a mesh that is posed anew each frame (a skinned
  // character); a GPU copy made at another revision is out of date. Baked meshes stay at 0.
  uint64_t revision = 0;
  size_t triangles() const { return data.indices.size() / 3; }
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Matrix4 local{1};  // relative to the parent, engine coordinates
  NodeTRS rest;      // the same as translation, rotation and scale (unless given as a matrix)
  bool hasMatrix = false;  // given as a matrix: clips may not move it
  int mesh = -1;     // index into the file's meshes, -1: none
  int skin = -1;     // index into Model::skins(), -1: none
};

/// The joints that bend a skinned mesh: nodes of the model, each with the matrix that takes
/// the mesh from its bind pose into that joint's space.
struct ModelSkin {
  std::string name;
  std::vector<int> joints;           // node indices
  std::vector<Matrix4> inverseBind;  // one per joint, engine coordinates
};

struct SkinnedMesh;

class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "Model";

  explicit Model(std::string name) : Asset(std::move(name)) {}

  /// Reads a .glb file; throws std::runtime_error naming `path` when it is missing, is not
  /// glTF, or holds what cannot be drawn (no positions, indices out of range).
  static std::shared_ptr<Model> read(const std::string& path, const std::string& name);
  /// A model whose file is read when any of its contents is first asked for (a run that draws
  /// nothing asks for none); throws as read does when the file is missing. A file found broken
  /// then is an error in the log, naming it, and the model is empty.
  static std::shared_ptr<Model> readLater(const std::string& path, const std::string& name);
  /// False for a model of readLater whose file has not been read yet.
  bool isRead() const { return pendingPath_.empty(); }

  const std::vector<ModelNode>& nodes() const { return ensureRead().nodes_; }
  /// The first node of that name, -1 when there is none.
  int findNode(const std::string& name) const;
  const std::vector<std::shared_ptr<Material>>& materials() const { return ensureRead().materials_; }
  const std::vector<std::shared_ptr<const ModelImage>>& images() const { return ensureRead().images_; }

  /// The meshes under `node` (all root nodes when empty) merged in that node's space, one part
  /// per material, in the order the materials first appear (the node's own mesh first, so its
  /// first material is slot 0); null when no node has that name. Made once.
  std::shared_ptr<const PartedMesh> bake(const std::string& node = "") const;

  const std::vector<ModelSkin>& skins() const { return ensureRead().skins_; }
  const std::vector<ModelAnimation>& animations() const { return ensureRead().animations_; }
  /// The clip of that name, null when the file has none.
  const ModelAnimation* findAnimation(const std::string& name) const;
  /// Every node's rest transform, the pose clips are applied to.
  std::vector<NodeTRS> restPose() const;
  /// Each node's transform in the model's space for `pose` (one entry per node).
  std::vector<Matrix4> globalMatrices(const std::vector<NodeTRS>& pose) const;
  /// The skinned mesh of `node`, ready to be posed; null when no node of that name has a mesh
  /// with a skin. Made once.
  std::shared_ptr<const SkinnedMesh> bakeSkinned(const std::string& node) const;

 private:
  struct SourceMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;
    // Per vertex when the mesh is skinned (JOINTS_0 and WEIGHTS_0), else empty.
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<Vector4> weights;
  };
  struct Run {
    int material;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
  };
  void gather(int node, const Matrix4& toBakeSpace, std::vector<Run>& out) const;
  /// Reads the file of readLater now, if it was not yet; returns this model.
  const Model& ensureRead() const;

  std::vector<ModelNode> nodes_;
  std::vector<int> roots_;
  std::vector<SourceMesh> meshes_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::shared_ptr<const ModelImage>> images_;
  std::vector<ModelSkin> skins_;
  std::vector<ModelAnimation> animations_;
  std::vector<int> parentsFirst_;  // every node, each after its parent
  mutable std::map<std::string, std::shared_ptr<const PartedMesh>> baked_;
  mutable std::map<std::string, std::shared_ptr<const SkinnedMesh>> bakedSkins_;
  mutable std::string pendingPath_;  // readLater's file, until it is read
};

}  // namespace engine

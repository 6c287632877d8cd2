#pragma once
// A skinned mesh of a model in its bind pose, with each vertex's joints and weights, and the
// bending of it to a pose on the CPU: every vertex moves by its joints' matrices (the joint's
// transform in the pose times its inverse bind matrix), weighted. The result is an ordinary
// PartedMesh the renderers draw as they draw any model's node; its revision counts the poses,
// so the GPU copy follows.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Model.h"

namespace engine {

struct SkinnedMesh {
  int skin = -1;    // index into Model::skins()
  PartedMesh rest;  // the bind pose, one part per material (as Model::bake merges them)
  std::vector<std::array<uint16_t, 4>> joints;  // per vertex: indices into the skin's joints
  std::vector<Vector4> weights;                 // per vertex, summing to 1

  /// Bends the mesh to `pose` (one transform per node of `model`) into `out`, in the model's
  /// space: indices and parts are copied the first time, vertices and bounds every time, and
  /// `out.revision` goes up by one.
  void poseInto(const Model& model, const std::vector<NodeTRS>& pose, PartedMesh& out) const;
};

}  // namespace engine

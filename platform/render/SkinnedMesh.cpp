#include "platform/render/SkinnedMesh.h"

namespace engine {

void SkinnedMesh::poseInto(const Model& model, const std::vector<NodeTRS>& pose, PartedMesh& out) const {
  const ModelSkin& s = model.skins()[static_cast<size_t>(skin)];
  const std::vector<Matrix4> global = model.globalMatrices(pose);
  std::vector<Matrix4> joint(s.joints.size());
  for (size_t j = 0; j < s.joints.size(); ++j) joint[j] = global[static_cast<size_t>(s.joints[j])] * s.inverseBind[j];

  if (out.data.indices.size() != rest.data.indices.size() || out.parts.size() != rest.parts.size()) {
    out.data.indices = rest.data.indices;
    out.parts = rest.parts;
  }
  out.data.vertices.resize(rest.data.vertices.size());
  for (size_t v = 0; v < rest.data.vertices.size(); ++v) {
    const MeshVertex& from = rest.data.vertices[v];
    const std::array<uint16_t, 4>& j = joints[v];
    const Vector4& w = weights[v];
    // A vertex that follows one joint alone (most of a rigidly skinned figure) takes its
    // matrix as it is; scaling it by a weight of 1 would give the same numbers, slower.
    Matrix4 m = w.x == 1 ? joint[j[0]] : joint[j[0]] * w.x;
    for (int k = 1; k < 4; ++k)
      if (w[k] != 0) m += joint[j[static_cast<size_t>(k)]] * w[k];
    MeshVertex& to = out.data.vertices[v];
    to.position = Vector3(m * Vector4(from.position, 1));
    // Joints turn and move; a weighted sum of turns is near enough a turn to renormalise.
    Vector3 n = glm::mat3(m) * from.normal;
    float len = glm::length(n);
    to.normal = len > 1e-6f ? n / len : from.normal;
    to.uv = from.uv;
  }
  if (!out.data.vertices.empty()) out.data.bounds(out.boundsMin, out.boundsMax);
  ++out.revision;
}

}  // namespace engine

#pragma once
// An animation clip of a model: keyed tracks that move, turn and scale the model's nodes over
// time, as a glTF file holds them (linear or step interpolation). Applying a clip at a time to
// a pose (one transform per node) gives the character's pose then; SkinnedMesh bends a mesh
// to it. Values are in engine coordinates (the reader mirrors them as it mirrors the nodes).
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

/// A node's transform as its parts, what a clip moves.
struct NodeTRS {
  Vector3 translation{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};

  Matrix4 matrix() const;
  /// `a` turned `t` of the way to `b` (0 gives a, 1 gives b).
  static NodeTRS mix(const NodeTRS& a, const NodeTRS& b, float t);
};

struct ModelChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = -1;
  Path path = Path::Translation;
  bool step = false;           // hold each key until the next one (else linear)
  std::vector<float> times;    // seconds, never decreasing
  std::vector<float> values;   // per key: 3 floats, or 4 (x, y, z, w) for a rotation
};

struct ModelAnimation {
  std::string name;
  float duration = 0;  // seconds: the last key of any track
  std::vector<ModelChannel> channels;

  /// Writes the clip's values at `seconds` (held at the first and last keys outside them)
  /// into `pose`; nodes the clip does not move keep what `pose` holds.
  void apply(float seconds, std::vector<NodeTRS>& pose) const;
};

}  // namespace engine

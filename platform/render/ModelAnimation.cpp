/*
 * Samples keyed tracks at one moment and writes the results into a pose kept as separate
 * translation, rotation and scale. Applying a clip goes track by track: it finds the keys on
 * either side of the time and blends them into one part of one node. Mixing blends two whole
 * transforms in the same way, and both routes send rotations through the same quaternion blend.
 */
#include "platform/render/ModelAnimation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace engine {

Matrix4 NodeTRS::matrix() const {
  // Read right to left: scale first, then rotate, then translate, so the scale acts along the
  // node's own axes.
  return glm::translate(Matrix4(1), translation) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1), scale);
}

namespace {

// The shorter way round, renormalised: close keys make slerp's division unsafe, and poses a
// frame apart are close.
Quaternion nlerp(Quaternion a, Quaternion b, float t) {
  // q and -q are the same rotation; a negative dot product means the blend would take the long
  // way, so one side is flipped.
  if (glm::dot(a, b) < 0) b = -b;
  Quaternion q = a * (1 - t) + b * t;
  float len = glm::length(q);
  return len > 1e-6f ? q / len : a;
}

}  // namespace

NodeTRS NodeTRS::mix(const NodeTRS& a, const NodeTRS& b, float t) {
  return {glm::mix(a.translation, b.translation, t), nlerp(a.rotation, b.rotation, t), glm::mix(a.scale, b.scale, t)};
}

void ModelAnimation::apply(float seconds, std::vector<NodeTRS>& pose) const {
  for (const ModelChannel& c : channels) {
    // A track aimed outside this pose, or without keys, is skipped, which also makes back() and
    // front() below valid.
    if (c.node < 0 || static_cast<size_t>(c.node) >= pose.size() || c.times.empty()) continue;
    const size_t width = c.path == ModelChannel::Path::Rotation ? 4 : 3;
    // The key at or before `seconds` and how far towards the next one it is.
    size_t k = 0;
    float t = 0;
    if (seconds >= c.times.back()) {
      k = c.times.size() - 1;
    } else if (seconds > c.times.front()) {
      // upper_bound finds the first key after `seconds`, so one back is the last key not after it:
      // times 0, 1, 2 at 1.5 give k = 1 and t = 0.5. Key k + 1 exists because `seconds` is before
      // the last key.
      k = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), seconds) - c.times.begin()) - 1;
      const float span = c.times[k + 1] - c.times[k];
      t = c.step || span <= 0 ? 0 : (seconds - c.times[k]) / span;
    }
    const size_t next = std::min(k + 1, c.times.size() - 1);
    const float* a = &c.values[k * width];
    const float* b = &c.values[next * width];
    NodeTRS& n = pose[static_cast<size_t>(c.node)];
    switch (c.path) {
      case ModelChannel::Path::Translation:
        n.translation = glm::mix(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]), t);
        break;
      case ModelChannel::Path::Scale:
        n.scale = glm::mix(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]), t);
        break;
      case ModelChannel::Path::Rotation:
        // The values are stored x, y, z, w, but the constructor takes w first.
        n.rotation = nlerp(Quaternion(a[3], a[0], a[1], a[2]), Quaternion(b[3], b[0], b[1], b[2]), t);
        break;
    }
  }
}

}  // namespace engine

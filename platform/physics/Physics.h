#pragma once
// Scene queries and layer masks. Layers are the object layer numbers 0..31; a layer mask has
// bit n set for layer n.
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

namespace LayerMask {
inline constexpr int Everything = ~0;
inline constexpr int Nothing = 0;
/// The mask with just this layer.
constexpr int Layer(int layer) { return (layer >= 0 && layer < 32) ? static_cast<int>(1u << layer) : 0; }
/// The mask of these layers.
constexpr int Layers(std::initializer_list<int> layers) {
  int mask = 0;
  for (int l : layers) mask |= Layer(l);
  return mask;
}
}  // namespace LayerMask

class Physics {
 public:
  static constexpr int DefaultLayer = 0;
  static constexpr int IgnoreRaycastLayer = 2;
  /// Every layer except "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Casts a ray from `origin` along `direction` (any length, normalised here) for at most
  /// `maxDistance`. Only colliders whose object's layer is in `layerMask` count; trigger
  /// colliders count only with `queryTriggers`. A ray that starts inside a shape does not hit
  /// that shape. Queries see bodies where the last physics step left them, and colliders
  /// enabled since then where their transforms are now.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      bool queryTriggers = false);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, bool queryTriggers = false);

  /// World gravity, (0, -9.81, 0) unless changed.
  static Vector3 gravity();
  static void setGravity(const Vector3& g);
};

}  // namespace engine

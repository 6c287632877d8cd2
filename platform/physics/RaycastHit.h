#pragma once
// The result of a ray cast: where the ray first met a collider.
#include "platform/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};   // world position of the hit
  Vector3 normal{0, 0, 0};  // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;       // from the ray's origin to the hit
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine

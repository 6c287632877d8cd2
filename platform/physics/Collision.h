#pragma once
// What a component learns in OnCollisionEnter: the other collider, its body and the contact.
#include <vector>

#include "platform/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;   // world position of the contact
  Vector3 normal;  // world normal, pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or null for static geometry
  Vector3 relativeVelocity{0, 0, 0};  // the other body's velocity minus this one's, at the first contact
  std::vector<ContactPoint> contacts;

  /// The object of the other collider.
  GameObject* gameObject() const;
  /// The other rigid body's transform when there is one, else the other collider's.
  Transform* transform() const;
};

}  // namespace engine

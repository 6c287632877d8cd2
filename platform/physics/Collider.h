#pragma once
// Base of the shapes that collide and that fire trigger and collision call-backs. A collider
// belongs to the nearest enabled Rigidbody on its object or its parents (attachedRigidbody);
// without one it is static level geometry. A trigger collider reports overlaps and does not
// push anything.
//
// The shape is built from the fields and the object's scale when the physics system first
// sees the enabled collider; a change of size or scale takes effect when it is enabled again.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class Rigidbody;
class ColliderRecord;
struct ColliderShape;

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component)
 public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // offset of the shape in the object's local space
  float friction = 0.6f;    // Coulomb friction coefficient
  float bounciness = 0.0f;  // restitution, 0 (no bounce) to 1

  static void reflect(TypeBuilder<Collider>& t);

  /// The body this collider moves with: the nearest enabled Rigidbody on this object or its
  /// parents, or null for static geometry.
  Rigidbody* attachedRigidbody() const;

  /// Builds the collision shape for an object of this world scale; throws std::runtime_error
  /// with a message naming the field when the values cannot make a shape.
  virtual std::unique_ptr<ColliderShape> createShape(const Vector3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletPhysics;
  ColliderRecord* record_ = nullptr;  // owned by the physics system while the collider is enabled
};

}  // namespace engine

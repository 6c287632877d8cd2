#pragma once
// The physics system: a Bullet world mirroring the enabled Rigidbody and Collider components.
//
// Each fixed step: build what was enabled since the last step, hand gameplay's changes to
// Bullet (body fields, poses moved by game code, forces), step the world once by the fixed
// step, write the body poses back to their Transforms and collect the contacts. After the step
// the engine asks for the contacts to be dispatched: trigger enter, stay and exit and collision
// enter, once per pair of colliders, ordered by when the colliders were enabled (never by
// container order). Each call goes to the enabled components of the collider's object and, when
// it is another object, of its rigid body's object. A collider that leaves the world (disabled,
// its object deactivated or destroyed) while inside a trigger sends the exit at once. The pairs
// and their calls are kept by ContactTracker.
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Engine;
class PhysicsStepListener;
class Rigidbody;
struct RaycastHit;

class BulletPhysics final : public EngineSystem {
 public:
  // Bullet collision groups: which kinds of objects meet. Triggers on a body meet everything;
  // static triggers and static geometry meet only bodies and body triggers.
  static constexpr int kStaticGroup = 1;
  static constexpr int kBodyGroup = 2;
  static constexpr int kStaticTriggerGroup = 4;
  static constexpr int kBodyTriggerGroup = 8;

  BulletPhysics();
  ~BulletPhysics() override;

  /// The physics system of the running engine, or null.
  static BulletPhysics* find();
  /// The physics system of the running engine, installed on first use.
  static BulletPhysics& require();

  void fixedStep(float dt) override;
  void afterFixedStep() override;

  // Registration, from the components' OnEnable and OnDisable.
  void addCollider(Collider* collider);
  void removeCollider(Collider* collider);
  void addBody(Rigidbody* body);
  void removeBody(Rigidbody* body);

  /// The ray cast behind Physics::Raycast.
  bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               bool queryTriggers, RaycastHit* hit);
  Vector3 gravity() const;
  void setGravity(const Vector3& g);
  /// Physics steps run so far.
  uint64_t steps() const;

  // For the vehicle layer, which drives Bullet directly.
  btDiscreteDynamicsWorld& world();
  /// The Bullet body of an enabled Rigidbody, or null until the step after it was enabled.
  btRigidBody* bulletBody(const Rigidbody& body) const;
  /// The collider a Bullet object (and child shape index, for bodies) stands for, or null.
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
  /// Listeners are called in the order added; remove one before it is destroyed.
  void addListener(PhysicsStepListener* listener);
  void removeListener(PhysicsStepListener* listener);
  /// Builds the bodies and colliders enabled since the last step (also done before queries).
  void syncStructure();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Installs the physics system in `engine` unless it has one; returns it.
BulletPhysics& installPhysics(Engine& engine);

}  // namespace engine

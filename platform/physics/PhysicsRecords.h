#pragma once
// What the physics system keeps for each enabled Rigidbody and Collider: the Bullet objects and
// the values last handed to them. Internal to platform/physics.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class BodyRecord;
class Collider;
class Rigidbody;
class Transform;

// Which kind of record a Bullet object's user pointer holds.
enum class RecordKind : int { Collider = 1, Body = 2 };

class ColliderRecord {
 public:
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, kept to save two look-ups per step
  ObjectId id;             // the collider component
  ObjectId objectId;       // its game object
  uint64_t serial = 0;     // registration order; orders pairs and events deterministically
  bool trigger = false;    // isTrigger as placed
  std::unique_ptr<ColliderShape> shape;
  bool failed = false;     // the shape could not be built (reported once)
  bool placed = false;     // in the world, as its own object or as a body's child
  BodyRecord* body = nullptr;  // the body it moves with, or null
  int childIndex = -1;         // index in the body's compound shape (solid colliders on a body)
  std::unique_ptr<btCollisionObject> object;  // own Bullet object: static solids and all triggers
  btTransform lastPose;    // own object's pose last handed to Bullet
  Vector3 lastPosition{0, 0, 0};       // the Transform's pose behind lastPose, to skip
  Quaternion lastRotation{1, 0, 0, 0};  // recomputing it while nothing moved
  uint64_t poseStamp = 0;              // the Transform's poseStamp behind lastPose
  bool poseKnown = false;
  Vector3 scaledCenter{0, 0, 0};       // the collider's center in the object's scaled space
};

class BodyRecord {
 public:
  Rigidbody* rb = nullptr;
  ObjectId id;
  ObjectId objectId;
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // shape of a body with no solid collider
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // solid colliders, in compound order
  bool inWorld = false;
  bool compoundDirty = true;

  // Values last handed to Bullet, to notice gameplay changes.
  float mass = -1;
  bool kinematic = false;
  int32_t constraints = -1;
  float drag = -1, angularDrag = -1;
  float sleepThreshold = -1;
  Vector3 com{0, 0, 0};

  // The Transform pose written after the last step; a different pose means game code moved it.
  bool written = false;
  Vector3 writtenPosition{0, 0, 0};
  Quaternion writtenRotation{1, 0, 0, 0};
  uint64_t writtenStamp = 0;  // the Transform's poseStamp just after that write
  btVector3 velocityBeforeStep{0, 0, 0};

  bool dynamic() const;
};

/// The collider a Bullet object (and child shape index, for bodies) stands for, or null.
ColliderRecord* recordOf(const btCollisionObject* object, int childIndex);

}  // namespace engine

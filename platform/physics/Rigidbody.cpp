/*
 * Routes gameplay calls on a body either straight to its Bullet body or into fields that wait for
 * the next step. Velocity changes and teleports reach Bullet at once while the body is in the
 * world; before that, velocities stay in the component. Pushes and Move targets are only stored
 * here, for the physics system to apply at the next step. Enabling registers the body with that
 * system and disabling removes it, while the Transform remains the source for position and
 * rotation.
 */
#include "platform/physics/Rigidbody.h"

#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/SetupError.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

ENGINE_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("sleepThreshold", &Rigidbody::sleepThreshold);
}

// The result is a mask to multiply a world vector by. FreezePositionX | FreezeRotationY is 2 + 32
// = 34, which gives (0, 1, 1) here and (1, 0, 1) from angularFreedom.
Vector3 linearFreedom(RigidbodyConstraints c) {
  return {hasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          hasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          hasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
Vector3 angularFreedom(RigidbodyConstraints c) {
  return {hasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          hasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          hasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

namespace {
// Null both before a record exists and while its body is outside the world, so callers need one
// check to choose between Bullet and the stored values.
btRigidBody* liveBody(const BodyRecord* rec) { return rec && rec->inWorld ? rec->body.get() : nullptr; }

// True when some collider below `body` (and no nearer body) belongs to it. A collider that is
// switched off for now (a driver sitting in the car) still counts as the body's shape.
bool hasOwnCollider(const Rigidbody& body) {
  for (Collider* c : body.gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->attachedRigidbody() == &body) return true;
  return false;
}

const char* kNoCollider = "the body has no collider: add a BoxCollider, SphereCollider, CapsuleCollider or MeshCollider to its object or a child";
}  // namespace

std::string Rigidbody::validate() const {
  if (mass < 0) return fieldError(*this, "mass", "must not be negative (is " + formatNumber(mass) + ")");
  if (drag < 0) return fieldError(*this, "drag", "must not be negative");
  if (angularDrag < 0) return fieldError(*this, "angularDrag", "must not be negative");
  // Written as a negated comparison so that NaN fails too.
  if (!(sleepThreshold >= 0)) return fieldError(*this, "sleepThreshold", "must not be negative");
  if (!hasOwnCollider(*this)) return fieldError(*this, "colliders", kNoCollider);
  return {};
}

void Rigidbody::Start() {
  // Objects built in code are checked here, once their components are all in place.
  if (mass < 0) throw std::runtime_error(setupError(*this, "mass", "must not be negative (is " + formatNumber(mass) + ")"));
  if (!hasOwnCollider(*this)) throw std::runtime_error(setupError(*this, "colliders", kNoCollider));
}

void Rigidbody::OnEnable() { BulletPhysics::require().addBody(this); }

void Rigidbody::OnDisable() {
  // Uses find, not require, so that disabling a body when there is no physics system does nothing.
  if (BulletPhysics* physics = BulletPhysics::find()) physics->removeBody(this);
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = liveBody(record_)) return fromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  // Masked before either branch, so a frozen axis gets no speed even when the value is stored for
  // later: (1, 5, 2) with FreezePositionY becomes (1, 0, 2).
  Vector3 masked = v * linearFreedom(constraints);
  if (btRigidBody* b = liveBody(record_)) {
    b->setLinearVelocity(toBt(masked));
    // Bullet does not step a sleeping body, so the new velocity would have no effect without
    // waking it.
    b->activate();
  } else {
    velocity_ = masked;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = liveBody(record_)) return fromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  Vector3 masked = w * angularFreedom(constraints);
  if (btRigidBody* b = liveBody(record_)) {
    b->setAngularVelocity(toBt(masked));
    b->activate();
  } else {
    angularVelocity_ = masked;
  }
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = liveBody(record_);
  // A body outside the world counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Spin adds w x r to the centre's velocity: w = (0, 2, 0) at an offset of (3, 0, 0) adds (0, 0,
  // -6).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Takes effect at once in worldCenterOfMass, but teleport goes on using the record's com, the
// value last handed to Bullet.
void Rigidbody::setCenterOfMass(const Vector3& local) { centerOfMass_ = local; }

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

namespace {
// Puts the Bullet body where the Transform now is, with no sweep and no velocity change.
void teleport(Rigidbody& rb, BodyRecord* rec) {
  btRigidBody* b = liveBody(rec);
  if (!b) return;
  Transform* t = rb.transform();
  // Bullet places a body by its centre of mass, not by the object's origin. An unrotated Transform
  // at (0, 2, 0) with com (0, -0.5, 0) puts the frame at (0, 1.5, 0).
  btTransform frame = toBt(t->position() + t->rotation() * rec->com, t->rotation());
  b->setWorldTransform(frame);
  // Set together with the world transform, or Bullet would interpolate from the old place.
  b->setInterpolationWorldTransform(frame);
  b->activate();
  // Records this pose as the one last written, so that comparing it with the Transform shows no
  // further move.
  rec->written = true;
  rec->writtenPosition = t->position();
  rec->writtenRotation = t->rotation();
  // Refreshes the broadphase bounds now, so that a ray cast before the next step looks for the
  // body in its new place.
  if (BulletPhysics* physics = BulletPhysics::find()) physics->world().updateSingleAabb(b);
}
}  // namespace

void Rigidbody::setPosition(const Vector3& p) {
  // The Transform must change first because teleport reads the pose from it. The waiting
  // MovePosition target is dropped so it cannot pull the body away again; a waiting MoveRotation
  // stays.
  transform()->setPosition(p);
  hasMovePosition_ = false;
  teleport(*this, record_);
}

void Rigidbody::setRotation(const Quaternion& q) {
  transform()->setRotation(q);
  hasMoveRotation_ = false;
  teleport(*this, record_);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Just one target is kept, so the last call before a step wins.
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  moveRotation_ = glm::normalize(q);
  hasMoveRotation_ = true;
}

// Each mode has its own sum because the units differ. Calls add up: two Force pushes of 10 along
// an axis wait as 20.
void Rigidbody::addLinear(const Vector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += v; break;
    case ForceMode::Acceleration: pendingAcceleration_ += v; break;
    case ForceMode::Impulse: pendingImpulse_ += v; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += v; break;
  }
}

void Rigidbody::addAngular(const Vector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += v; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += v; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += v; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += v; break;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { addLinear(force, mode); }

// Turned into world axes at the time of the call, so a later rotation does not redirect a push
// already waiting.
void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { addLinear(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  // Off-centre pushes also turn the body; the turning part needs real forces or impulses.
  Vector3 f = force;
  // Multiplying by mass turns the mass-independent modes into their equivalents: a VelocityChange
  // of 2 on a 3 kg body becomes an Impulse of 6. The mass is read now, so changing it before the
  // step does not rescale the push.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    f *= mass;
    mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
  }
  addLinear(f, mode);
  // The lever arm runs from the centre of mass, so a push through that point, or along the line to
  // it, adds no torque.
  addAngular(glm::cross(worldPoint - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { addAngular(torque, mode); }

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  addAngular(rotation() * localTorque, mode);
}

}  // namespace engine

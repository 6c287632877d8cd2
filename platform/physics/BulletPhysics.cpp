#include "platform/physics/BulletPhysics.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ExactBoxRay.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsStepListener.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SetupError.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

namespace {

constexpr int kAllGroups = BulletPhysics::kStaticGroup | BulletPhysics::kBodyGroup |
                           BulletPhysics::kStaticTriggerGroup | BulletPhysics::kBodyTriggerGroup;
constexpr int kStaticMask = BulletPhysics::kBodyGroup | BulletPhysics::kBodyTriggerGroup;
constexpr int kStaticTriggerMask = BulletPhysics::kBodyGroup | BulletPhysics::kBodyTriggerGroup;
constexpr float kMaxRayLength = 1.0e5f;

btTransform bodyFrame(const Vector3& position, const Quaternion& rotation, const Vector3& com) {
  return toBt(position + rotation * com, rotation);
}

// Bullet's damping is the fraction of speed lost per second; an exponential drag k loses
// 1 - e^-k of it.
float dampingOf(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }

// Bullet predicts the motion of every dynamic body each step, asleep or not. A sleeping body is
// at rest (Bullet zeroes its speeds when it falls asleep): damping leaves it at rest and its
// prediction only rewrites its predicted pose, which nothing reads before the body wakes and
// the step predicts it again. The level's props sleep through most of a run.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      if (body->getActivationState() == ISLAND_SLEEPING && body->getLinearVelocity().isZero() &&
          body->getAngularVelocity().isZero())
        continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
};

}  // namespace

struct BulletPhysics::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};

  Vector3 gravity{0, -9.81f, 0};
  uint64_t nextSerial = 1;
  uint64_t steps = 0;
  std::vector<std::unique_ptr<BodyRecord>> bodies;         // in serial order
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in serial order
  bool structureDirty = false;
  std::vector<PhysicsStepListener*> listeners;  // removed ones are nulled, then compacted
  int listenerWalks = 0;

  ContactTracker contacts;

  // What pushOwnPoses reads of each collider every step, side by side in collider order: the
  // level's hundreds of pieces never move, and the walk over them is cheaper without a visit to
  // each record. Rebuilt when a collider is added, removed, placed or taken out.
  struct PoseWatch {
    const bool* isTrigger;
    Transform* transform;
    ColliderRecord* record;
    uint64_t stamp;
    bool known;
    bool placed;
    bool trigger;
    bool own;  // has a Bullet object of its own to move
  };
  std::vector<PoseWatch> watches;
  // The trigger flag of each placed collider and its value as placed, side by side: looked at
  // every step, for each of the level's hundreds of pieces.
  struct TriggerFlag {
    const bool* now;
    bool placed;
  };
  std::vector<TriggerFlag> triggerFlags;
  bool watchesDirty = true;
  // Own objects that move with a body (its triggers): looked at every step. The static ones
  // are looked at only when a watched transform changed (Transform::watchedChanges).
  std::vector<size_t> movingWatches;
  uint64_t staticPosesSeen = 0;  // watchedChanges() when the static ones were last looked at
  bool staticPosesKnown = false;

  Impl() {
    world.setGravity(toBt(gravity));
    // Static geometry is refreshed by hand when it moves; the world updates only what is awake.
    world.setForceUpdateAllAabbs(false);
    // Push overlapping shapes apart without adding velocity, so a hard landing does not pop the
    // body back up (and out of contact) once the overlap is shallow.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  }

  ~Impl() {
    for (auto& c : colliders)
      if (c->object) leaveWorld(*c);
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
  }

  // ---- own objects of colliders ----

  // A solid static collider (a road piece, barrier or ramp of the level: most of the world) is
  // put in the broadphase alone, not in the world's list of objects. Bullet walks that list
  // several times a step (bounding boxes, islands, kinematic state) and for a static object only
  // writes back the values it already holds; contacts and rays find it through the broadphase
  // as before. Its box is made as the world makes it, so the pairs come out the same.
  static bool broadphaseOnly(const ColliderRecord& c) { return !c.body && !c.trigger; }

  void enterWorld(ColliderRecord& c, int group, int mask) {
    btCollisionObject* object = c.object.get();
    if (!broadphaseOnly(c)) {
      world.addCollisionObject(object, group, mask);
      return;
    }
    btVector3 mn, mx;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), mn, mx);
    object->setBroadphaseHandle(broadphase.createProxy(mn, mx, object->getCollisionShape()->getShapeType(), object,
                                                       group, mask, &dispatcher));
  }

  void leaveWorld(ColliderRecord& c) {
    btCollisionObject* object = c.object.get();
    if (object->getWorldArrayIndex() >= 0) {
      world.removeCollisionObject(object);
      return;
    }
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
      broadphase.destroyProxy(proxy, &dispatcher);
      object->setBroadphaseHandle(nullptr);
    }
  }

  // ---- look-ups ----

  BodyRecord* nearestBody(Collider* collider) const {
    for (Transform* t = collider->transform(); t; t = t->parent())
      for (auto& c : t->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->record_) return rb->record_;
    return nullptr;
  }

  static btTransform poseFrom(const ColliderRecord& c, const Vector3& position, const Quaternion& rotation) {
    return toBt(position + rotation * c.scaledCenter, rotation);
  }

  // ---- bodies ----

  void createBody(BodyRecord& b) {
    b.compound = std::make_unique<btCompoundShape>(false);
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.placeholder.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(static_cast<int>(RecordKind::Body));
    // Awake until its mass properties say whether it may sleep (applyActivation).
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // Gravity is set per body every step (useGravity); no gyroscopic term, so a frozen axis
    // stays exactly frozen.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Velocities set before the body existed.
    b.body->setLinearVelocity(toBt(b.rb->velocity_));
    b.body->setAngularVelocity(toBt(b.rb->angularVelocity_));
    b.compoundDirty = true;
  }

  void applyMassProps(BodyRecord& b) {
    Rigidbody* rb = b.rb;
    bool kinematic = rb->isKinematic;
    float mass = kinematic ? 0.0f : std::max(rb->mass, 1.0e-4f);
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.mass = rb->mass;
    b.kinematic = kinematic;
    applyActivation(b);
  }

  // Kinematic bodies and bodies with no sleep threshold stay awake; the others sleep once at
  // rest (Bullet's test is on speed: half the speed squared is the energy per kilogram).
  void applyActivation(BodyRecord& b) {
    const float threshold = b.rb->sleepThreshold;
    b.sleepThreshold = threshold;
    if (b.kinematic || !(threshold > 0)) {
      b.body->forceActivationState(DISABLE_DEACTIVATION);
      return;
    }
    const float speed = std::sqrt(2.0f * threshold);
    b.body->setSleepingThresholds(speed, speed);
    if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    b.body->activate();
  }

  void applyFactors(BodyRecord& b) {
    RigidbodyConstraints c = b.rb->constraints;
    b.body->setLinearFactor(toBt(linearFreedom(c)));
    b.body->setAngularFactor(toBt(angularFreedom(c)));
    // Bullet's setters ignore the factors; drop what is already moving along frozen axes.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
    b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    b.body->activate();
    b.constraints = static_cast<int32_t>(c);
  }

  void placeBodyAtTransform(BodyRecord& b) {
    Transform* t = b.rb->transform();
    btTransform frame = bodyFrame(t->position(), t->rotation(), b.com);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.written = true;
    b.writtenPosition = t->position();
    b.writtenRotation = t->rotation();
    b.writtenStamp = t->poseStamp();
  }

  // Rebuilds the compound shape from the body's solid colliders and (re)enters the world.
  void rebuildCompound(BodyRecord& b) {
    if (b.inWorld) {
      world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    Rigidbody* rb = b.rb;
    b.com = rb->centerOfMass_;
    Transform* bt = rb->transform();
    Vector3 bodyPos = bt->position();
    Quaternion invRot = glm::inverse(bt->rotation());
    auto compound = std::make_unique<btCompoundShape>(false);
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderRecord* c = b.children[i];
      c->childIndex = static_cast<int>(i);
      Transform* ct = c->collider->transform();
      Vector3 local = invRot * (ct->TransformPoint(c->collider->center) - bodyPos) - b.com;
      Quaternion localRot = glm::normalize(invRot * ct->rotation());
      compound->addChildShape(toBt(local, localRot), c->shape->shape.get());
    }
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get())
                                                 : static_cast<btCollisionShape*>(compound.get());
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    applyMassProps(b);
    applyFactors(b);
    float friction = 0, restitution = 0;
    for (ColliderRecord* c : b.children) {
      friction = std::max(friction, c->collider->friction);
      restitution = std::max(restitution, c->collider->bounciness);
    }
    b.body->setFriction(b.children.empty() ? 0.6f : friction);
    b.body->setRestitution(restitution);

    // Continuous collision for fast small bodies, sized by the smallest extent of the shape.
    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    shape->getAabb(id, mn, mx);
    btVector3 ext = mx - mn;
    float smallest = std::min({ext.x(), ext.y(), ext.z()});
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);

    placeBodyAtTransform(b);
    world.addRigidBody(b.body.get(), BulletPhysics::kBodyGroup, b.children.empty() ? 0 : kAllGroups);
    b.inWorld = true;
    b.compoundDirty = false;
  }

  // ---- colliders ----

  void place(ColliderRecord& c, BodyRecord* body) {
    Collider* collider = c.collider;
    if (!c.shape) {
      try {
        c.shape = collider->createShape(collider->transform()->lossyScale());
      } catch (const std::exception& e) {
        Log::error(objectPath(collider->gameObject()) + ": " + e.what());
        c.failed = true;
        return;
      }
    }
    c.trigger = collider->isTrigger;
    c.body = body;
    c.scaledCenter = collider->center * collider->transform()->lossyScale();
    if (!c.trigger && body) {
      if (c.shape->concave && !body->rb->isKinematic) {
        Log::error(setupError(*collider, "convex",
                              "a triangle mesh cannot move with a dynamic rigid body; make it convex or the body kinematic"));
        c.failed = true;
        c.body = nullptr;
        return;
      }
      auto& kids = body->children;
      kids.insert(std::upper_bound(kids.begin(), kids.end(), &c,
                                   [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; }),
                  &c);
      body->compoundDirty = true;
      c.placed = true;
      watchesDirty = true;
      return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape->shape.get());
    object->setUserPointer(&c);
    object->setUserIndex(static_cast<int>(RecordKind::Collider));
    object->setFriction(collider->friction);
    object->setRestitution(collider->bounciness);
    int flags = 0, group = 0, mask = 0;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
      // A trigger that moves with a body: awake, so it meets static geometry and triggers.
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      group = BulletPhysics::kBodyTriggerGroup;
      mask = kAllGroups;
      object->setActivationState(DISABLE_DEACTIVATION);
      if (body->body) object->setIgnoreCollisionCheck(body->body.get(), true);
    } else {
      // Static: asleep, so the world never refreshes it on its own.
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      group = c.trigger ? BulletPhysics::kStaticTriggerGroup : BulletPhysics::kStaticGroup;
      mask = c.trigger ? kStaticTriggerMask : kStaticMask;
    }
    object->setCollisionFlags(flags);
    Transform* t = collider->transform();
    c.lastPosition = t->position();
    c.lastRotation = t->rotation();
    c.poseStamp = t->poseStamp();
    c.poseKnown = true;
    c.lastPose = poseFrom(c, c.lastPosition, c.lastRotation);
    object->setWorldTransform(c.lastPose);
    c.object = std::move(object);
    enterWorld(c, group, mask);
    if (!body) c.object->setActivationState(ISLAND_SLEEPING);
    c.placed = true;
    watchesDirty = true;
  }

  // Takes a collider out of the world. A body that loses a child is rebuilt now when asked
  // (its compound must not point at a shape that is about to be freed), else at the next sync.
  void unplace(ColliderRecord& c, bool rebuildNow) {
    if (c.object) {
      leaveWorld(c);
      c.object.reset();
    }
    if (BodyRecord* b = c.body; b && !c.trigger) {
      auto& kids = b->children;
      kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
      b->compoundDirty = true;
      if (rebuildNow && b->body) rebuildCompound(*b);
    }
    c.body = nullptr;
    c.childIndex = -1;
    c.placed = false;
    watchesDirty = true;
  }

  void sync() {
    if (!structureDirty) return;
    structureDirty = false;
    for (auto& b : bodies)
      if (!b->body) createBody(*b);
    for (auto& cp : colliders) {
      ColliderRecord& c = *cp;
      if (c.failed) continue;
      BodyRecord* want = nearestBody(c.collider);
      if (c.placed && c.body == want && c.trigger == c.collider->isTrigger) continue;
      if (c.placed) unplace(c, false);
      place(c, want);
    }
    for (auto& b : bodies)
      if (b->compoundDirty) rebuildCompound(*b);
  }

  // ---- the step ----

  void pushBodyState(BodyRecord& b) {
    Rigidbody* rb = b.rb;
    if (rb->isKinematic != b.kinematic || rb->centerOfMass_ != b.com) {
      rebuildCompound(b);
    } else if (rb->mass != b.mass) {
      applyMassProps(b);
    }
    if (static_cast<int32_t>(rb->constraints) != b.constraints) applyFactors(b);
    if (rb->drag != b.drag || rb->angularDrag != b.angularDrag) {
      b.body->setDamping(dampingOf(rb->drag), dampingOf(rb->angularDrag));
      b.drag = rb->drag;
      b.angularDrag = rb->angularDrag;
    }
    if (rb->sleepThreshold != b.sleepThreshold) applyActivation(b);
    const btVector3 g = rb->useGravity && !rb->isKinematic ? toBt(gravity) : btVector3(0, 0, 0);
    if (g != b.body->getGravity()) b.body->activate();
    b.body->setGravity(g);

    Transform* t = rb->transform();
    // Not moved since its pose was written (a prop asleep on the road): nothing to hand over.
    if (!rb->isKinematic && !rb->hasMovePosition_ && !rb->hasMoveRotation_ && b.written && t->poseStamp() == b.writtenStamp)
      return;
    Vector3 position = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
    Quaternion rotation = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
    if (rb->isKinematic) {
      // Bullet derives the kinematic velocity from the last pose to this one.
      b.body->setWorldTransform(bodyFrame(position, rotation, b.com));
    } else if (rb->hasMovePosition_ || rb->hasMoveRotation_ || !b.written || position != b.writtenPosition ||
               rotation != b.writtenRotation) {
      btTransform frame = bodyFrame(position, rotation, b.com);
      b.body->setWorldTransform(frame);
      b.body->setInterpolationWorldTransform(frame);
      b.body->activate();  // game code moved it: wake it where it now is
    }
  }

  void pushForces(BodyRecord& b, float dt) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!rb->isKinematic) {
      float mass = std::max(rb->mass, 1.0e-4f);
      Vector3 force = rb->pendingForce_ + rb->pendingAcceleration_ * mass;
      if (force != Vector3(0.0f)) {
        body->applyCentralForce(toBt(force));
        body->activate();
      }
      Vector3 impulse = rb->pendingImpulse_ + rb->pendingVelocityChange_ * mass;
      if (impulse != Vector3(0.0f)) {
        body->applyCentralImpulse(toBt(impulse));
        body->activate();
      }
      // Turning pushes go straight into the spin, masked after the inertia: Bullet masks a
      // torque before it, which lets a frozen axis turn once the body is rotated.
      btVector3 spin = toBt(rb->pendingAngularAcceleration_ * dt + rb->pendingAngularVelocityChange_);
      btVector3 turn = toBt(rb->pendingTorque_ * dt + rb->pendingAngularImpulse_);
      if (!turn.isZero()) {
        body->updateInertiaTensor();
        spin += body->getInvInertiaTensorWorld() * turn;
      }
      if (!spin.isZero()) {
        body->setAngularVelocity(body->getAngularVelocity() + spin * body->getAngularFactor());
        body->activate();
      }
    }
    rb->pendingForce_ = rb->pendingAcceleration_ = rb->pendingImpulse_ = rb->pendingVelocityChange_ = Vector3(0.0f);
    rb->pendingTorque_ = rb->pendingAngularAcceleration_ = rb->pendingAngularImpulse_ =
        rb->pendingAngularVelocityChange_ = Vector3(0.0f);
    b.velocityBeforeStep = body->getLinearVelocity();
  }

  // Moves the Bullet objects of static colliders and triggers to their Transforms, and notices
  // colliders whose trigger flag changed (they are placed again). This runs over every collider
  // every step, so it compares the raw pose first.
  void pushOwnPoses() {
    if (watchesDirty) {
      watches.clear();
      movingWatches.clear();
      triggerFlags.clear();
      for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        const bool own = c.object != nullptr;
        if (own && c.body) movingWatches.push_back(watches.size());
        if (own && !c.body) c.transform->watchPose();
        watches.push_back({&c.collider->isTrigger, c.transform, &c, c.poseStamp, c.poseKnown, c.placed, c.trigger, own});
        if (c.placed) triggerFlags.push_back({&c.collider->isTrigger, c.trigger});
      }
      watchesDirty = false;
      staticPosesKnown = false;
    }
    for (const TriggerFlag& f : triggerFlags)
      if (*f.now != f.placed) structureDirty = true;
    // The level's hundreds of static pieces never move: while no watched transform changed,
    // only the triggers that ride on bodies can have moved.
    const bool staticsMoved = !staticPosesKnown || Transform::watchedChanges() != staticPosesSeen;
    staticPosesSeen = Transform::watchedChanges();
    staticPosesKnown = true;
    if (staticsMoved) {
      for (PoseWatch& w : watches)
        if (w.own) pushOwnPose(w);
    } else {
      for (size_t i : movingWatches) pushOwnPose(watches[i]);
    }
  }

  // Moves a collider's own Bullet object to its Transform, skipping the world pose unless some
  // transform up the chain changed since the last look.
  void pushOwnPose(PoseWatch& w) {
    if (w.placed && *w.isTrigger != w.trigger) return;  // placed again at the sync
    const uint64_t stamp = w.transform->poseStamp();
    if (w.known && stamp == w.stamp) return;
    w.known = true;
    w.stamp = stamp;
    ColliderRecord& c = *w.record;
    c.poseKnown = true;
    c.poseStamp = stamp;
    Vector3 position = w.transform->position();
    Quaternion rotation = w.transform->rotation();
    if (position == c.lastPosition && rotation == c.lastRotation) return;
    c.lastPosition = position;
    c.lastRotation = rotation;
    c.lastPose = poseFrom(c, position, rotation);
    c.object->setWorldTransform(c.lastPose);
    world.updateSingleAabb(c.object.get());
  }

  void writeBack() {
    for (auto& bp : bodies) {
      BodyRecord& b = *bp;
      if (!b.inWorld) continue;
      Rigidbody* rb = b.rb;
      // A sleeping body did not move, and one moved by game code was woken before the step.
      if (b.written && b.body->getActivationState() == ISLAND_SLEEPING && !rb->hasMovePosition_ && !rb->hasMoveRotation_)
        continue;
      Transform* t = rb->transform();
      if (!rb->isKinematic) {
        const btTransform& frame = b.body->getWorldTransform();
        Quaternion rotation = glm::normalize(fromBt(frame.getRotation()));
        t->setPosition(fromBt(frame.getOrigin()) - rotation * b.com);
        t->setRotation(rotation);
      } else {
        if (rb->hasMovePosition_) t->setPosition(rb->movePosition_);
        if (rb->hasMoveRotation_) t->setRotation(rb->moveRotation_);
      }
      rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
      b.written = true;
      b.writtenPosition = t->position();
      b.writtenRotation = t->rotation();
      b.writtenStamp = t->poseStamp();
    }
  }

  template <class F>
  void forListeners(F&& fn) {
    ++listenerWalks;
    for (size_t i = 0; i < listeners.size(); ++i)
      if (listeners[i]) fn(listeners[i]);
    if (--listenerWalks == 0) std::erase(listeners, nullptr);
  }

  void step(float dt) {
    pushOwnPoses();
    sync();
    for (auto& b : bodies)
      if (b->inWorld) pushBodyState(*b);
    forListeners([dt](PhysicsStepListener* l) { l->beforePhysicsStep(dt); });
    for (auto& b : bodies)
      if (b->inWorld) pushForces(*b, dt);
    world.stepSimulation(dt, 0, dt);
    ++steps;
    writeBack();
    forListeners([dt](PhysicsStepListener* l) { l->afterPhysicsStep(dt); });
    contacts.gather(dispatcher);
  }
};

// ---- BulletPhysics ----

BulletPhysics::BulletPhysics() : impl_(std::make_unique<Impl>()) {}
BulletPhysics::~BulletPhysics() = default;

BulletPhysics* BulletPhysics::find() { return Engine::runningSystem<BulletPhysics>(); }

BulletPhysics& BulletPhysics::require() { return installPhysics(Engine::current()); }

BulletPhysics& installPhysics(Engine& engine) {
  return engine.ensureSystem<BulletPhysics>();
}

void BulletPhysics::fixedStep(float dt) { impl_->step(dt); }
void BulletPhysics::afterFixedStep() { impl_->contacts.dispatch(); }

void BulletPhysics::addCollider(Collider* collider) {
  if (collider->record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = collider;
  rec->transform = collider->transform();
  rec->id = collider->id();
  rec->objectId = collider->gameObject()->id();
  rec->serial = impl_->nextSerial++;
  collider->record_ = rec.get();
  impl_->colliders.push_back(std::move(rec));
  impl_->structureDirty = true;
  impl_->watchesDirty = true;
}

void BulletPhysics::removeCollider(Collider* collider) {
  ColliderRecord* rec = collider->record_;
  if (!rec) return;
  impl_->unplace(*rec, true);
  const uint64_t serial = rec->serial;
  collider->record_ = nullptr;
  std::erase_if(impl_->colliders, [rec](const std::unique_ptr<ColliderRecord>& c) { return c.get() == rec; });
  impl_->watchesDirty = true;
  impl_->contacts.colliderLeft(serial);
}

void BulletPhysics::addBody(Rigidbody* body) {
  if (body->record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = body;
  rec->id = body->id();
  rec->objectId = body->gameObject()->id();
  rec->serial = impl_->nextSerial++;
  body->record_ = rec.get();
  impl_->bodies.push_back(std::move(rec));
  impl_->structureDirty = true;
}

void BulletPhysics::removeBody(Rigidbody* body) {
  BodyRecord* rec = body->record_;
  if (!rec) return;
  impl_->forListeners([body](PhysicsStepListener* l) { l->bodyRemoving(body); });
  if (rec->body) {
    // Keep the velocity for the case the body comes back (a disabled and re-enabled component).
    body->velocity_ = fromBt(rec->body->getLinearVelocity());
    body->angularVelocity_ = fromBt(rec->body->getAngularVelocity());
  }
  if (rec->inWorld) impl_->world.removeRigidBody(rec->body.get());
  rec->inWorld = false;
  // Its colliders go back to being placed at the next sync (on a body further up, or static).
  for (auto& c : impl_->colliders)
    if (c->body == rec) {
      if (c->object) {
        impl_->leaveWorld(*c);
        c->object.reset();
      }
      c->body = nullptr;
      c->childIndex = -1;
      c->placed = false;
    }
  impl_->watchesDirty = true;
  body->record_ = nullptr;
  std::erase_if(impl_->bodies, [rec](const std::unique_ptr<BodyRecord>& b) { return b.get() == rec; });
  impl_->structureDirty = true;
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  int layerMask;
  bool triggers;
  Collider* collider = nullptr;

  RayCallback(const btVector3& from, const btVector3& to, int mask, bool t)
      : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {
    // Bullet's default ray test against convex shapes is rough; the GJK cast is closer.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    int group = proxy->m_collisionFilterGroup;
    if (!triggers && (group & (BulletPhysics::kStaticTriggerGroup | BulletPhysics::kBodyTriggerGroup))) return false;
    // Boxes are tested here, exactly; Bullet then skips them.
    auto* self = const_cast<RayCallback*>(this);
    return !testBoxExactly(*self, proxy, m_rayFromWorld, m_rayToWorld);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};
}  // namespace

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
  ColliderRecord* c = recordOf(r.m_collisionObject, child);
  if (!c) return m_closestHitFraction;
  if (c->trigger && !triggers) return m_closestHitFraction;
  int layer = c->collider->gameObject()->layer();
  if (!(LayerMask::Layer(layer) & layerMask)) return m_closestHitFraction;
  collider = c->collider;
  return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

bool BulletPhysics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            bool queryTriggers, RaycastHit* hit) {
  impl_->sync();
  float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return false;
  Vector3 dir = direction / length;
  float reach = std::min(maxDistance, kMaxRayLength);
  btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayCallback cb(from, to, layerMask, queryTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.collider) return false;
  if (hit) {
    hit->point = fromBt(cb.m_hitPointWorld);
    hit->normal = Normalized(fromBt(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * reach;
    hit->collider = cb.collider;
  }
  return true;
}

Vector3 BulletPhysics::gravity() const { return impl_->gravity; }
void BulletPhysics::setGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
}
uint64_t BulletPhysics::steps() const { return impl_->steps; }

btDiscreteDynamicsWorld& BulletPhysics::world() { return impl_->world; }

btRigidBody* BulletPhysics::bulletBody(const Rigidbody& body) const {
  BodyRecord* rec = body.record_;
  return rec && rec->inWorld ? rec->body.get() : nullptr;
}

Collider* BulletPhysics::colliderOf(const btCollisionObject* object, int childIndex) const {
  ColliderRecord* c = recordOf(object, childIndex);
  return c ? c->collider : nullptr;
}

void BulletPhysics::addListener(PhysicsStepListener* listener) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) == impl_->listeners.end())
    impl_->listeners.push_back(listener);
}

void BulletPhysics::removeListener(PhysicsStepListener* listener) {
  for (auto& l : impl_->listeners)
    if (l == listener) l = nullptr;
  if (impl_->listenerWalks == 0) std::erase(impl_->listeners, nullptr);
}

void BulletPhysics::syncStructure() { impl_->sync(); }

}  // namespace engine

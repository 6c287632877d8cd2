#pragma once
// The physics world's contacts from one step to the next: which pairs of colliders touch, and the
// calls they owe. After a step, `gather` reads the contact points Bullet kept and queues trigger
// enter, stay and exit and collision enter, once per pair of colliders, ordered by the colliders'
// registration serials (never by container order). `dispatch` delivers them after the step, to
// the enabled components of each collider's object and, when it is another object, of its rigid
// body's object. A collider that leaves the world (`colliderLeft`) hears none of its queued calls,
// and the triggers it was inside get their exit at once. Internal to platform/physics.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class ColliderRecord;

class ContactTracker {
 public:
  /// Reads the contact points Bullet kept after a step and queues the calls they make.
  void gather(btCollisionDispatcher& dispatcher);
  /// Delivers the queued calls. A handler may switch colliders off meanwhile: their exits join
  /// the end of this dispatch, and their queued calls are skipped.
  void dispatch();
  /// A collider has left the world: its pairs are forgotten, and the trigger exits they owe go
  /// out now (or at the end of the dispatch under way).
  void colliderLeft(uint64_t serial);

  struct PairKey {
    uint64_t a = 0, b = 0;  // collider serials, a < b
    auto operator<=>(const PairKey&) const = default;
  };
  // One side of a pair: enough to deliver a call after the collider may have left the world.
  struct Side {
    Collider* collider = nullptr;
    ObjectId colliderId, objectId, bodyObjectId;
  };
  struct ActivePair {
    PairKey key;
    bool entered = false;  // its enter call has gone out, so it owes an exit
    Side a, b;
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct ContactEvent {
    EventKind kind = EventKind::TriggerEnter;
    PairKey key;
    Side a, b;
    bool needsBoth = true;  // skip when either collider left the world before delivery
    std::vector<ContactPoint> contacts;  // seen from a: normals point from b towards a
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  };

 private:
  // One contact point of two colliders, after a step (a trigger's carries no point).
  struct Candidate {
    PairKey key;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool touching = false;
    ContactPoint point;
  };
  // Candidates [first, first + count) in collection order, all of one pair.
  struct Run {
    PairKey key;
    uint32_t first = 0, count = 0;
  };
  // The points of one pair: ordered_[first, end). Only a new solid pair copies its points out
  // (into its collision call).
  struct Pair {
    PairKey key;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool touching = false;
    size_t first = 0, end = 0;
  };

  // A manifold last read with both objects at rest, and the solid pairs it kept going:
  // quietKeys_[first, first + count).
  struct QuietManifold {
    const void* manifold = nullptr;
    const void* object0 = nullptr;
    const void* object1 = nullptr;
    uint32_t first = 0, count = 0;
    uint32_t firstCandidate = 0, candidates = 0;  // its points in candidates_, when read this step
    bool read = false;
  };

  void collectPoints(btCollisionDispatcher& dispatcher);
  bool allAtRestAsBefore(btCollisionDispatcher& dispatcher) const;
  const QuietManifold* quietFrom(const void* manifold, const void* object0, const void* object1) const;
  void rememberQuiet();
  void mergePoints();
  void queueChanges();
  void markEntered(const PairKey& key);
  bool gone(uint64_t serial) const;

  std::vector<ActivePair> triggerPairs_, solidPairs_;  // sorted by key
  // Kept between steps for their storage: the step's points as collected, their runs, and the
  // points in pair order.
  std::vector<Candidate> candidates_;
  std::vector<Run> runs_;
  std::vector<Candidate> ordered_;
  std::vector<Pair> pairs_;
  std::vector<ContactEvent> events_;
  // queueChanges' working lists: enters, stays, exits, collisions; the next trigger and solid pairs.
  struct Queued {
    std::vector<ContactEvent> enters, stays, exits, collisions;
  } queued_;
  struct NextPairs {
    std::vector<ActivePair> triggers, solids;
  } nextPairs_;
  // Manifolds at rest, sorted by address (only looked up, never walked for order), and the keys
  // of their pairs; the next step's lists are built beside them, then swapped in.
  std::vector<QuietManifold> quiet_, nextQuiet_;
  std::vector<PairKey> quietKeys_, nextQuietKeys_;
  std::vector<PairKey> carried_;  // this step's pairs from manifolds carried over unread
  // The last step's manifolds and their objects, in Bullet's order, and whether all were at rest.
  struct Seen {
    const void* manifold;
    const void* object0;
    const void* object1;
  };
  std::vector<Seen> seen_;
  bool seenAllAtRest_ = false;
  std::vector<uint64_t> left_;  // serials of colliders that left since the last dispatch
  bool dispatching_ = false;
};

}  // namespace engine

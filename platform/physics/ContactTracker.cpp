#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecords.h"

namespace engine {

using bullet::fromBt;

namespace {

using PairKey = ContactTracker::PairKey;
using Side = ContactTracker::Side;
using ActivePair = ContactTracker::ActivePair;
using EventKind = ContactTracker::EventKind;
using ContactEvent = ContactTracker::ContactEvent;

// Solid contacts closer than this count as touching; a trigger needs real overlap.
constexpr float kSolidTouch = 0.01f;

Side sideOf(const ColliderRecord& c) {
  Side s;
  s.collider = c.collider;
  s.colliderId = c.id;
  s.objectId = c.objectId;
  if (c.body) s.bodyObjectId = c.body->objectId;
  return s;
}

ContactEvent eventOf(EventKind kind, const ActivePair& pair) {
  ContactEvent e;
  e.kind = kind;
  e.key = pair.key;
  e.a = pair.a;
  e.b = pair.b;
  return e;
}

const ActivePair* findIn(const std::vector<ActivePair>& pairs, const PairKey& key) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const ActivePair& p, const PairKey& k) { return p.key < k; });
  return it != pairs.end() && it->key == key ? &*it : nullptr;
}

// Neither moving nor a trigger (whose overlaps make a call every step).
bool restingSolid(const btCollisionObject* object) {
  if (object->isActive()) return false;
  const ColliderRecord* c = object->getUserIndex() == static_cast<int>(RecordKind::Collider)
                                ? static_cast<const ColliderRecord*>(object->getUserPointer())
                                : nullptr;
  return !c || !c->trigger;
}

Vector3 velocityBeforeStep(const ColliderRecord* c) { return c->body ? fromBt(c->body->velocityBeforeStep) : Vector3(0.0f); }

// ---- delivery ----

Collider* resolveCollider(const Side& s) {
  Object* o = ObjectTable::instance().resolve(s.colliderId);
  return o == s.collider ? s.collider : nullptr;
}

template <class F>
void forReceivers(const Side& self, F&& call) {
  ObjectId targets[2] = {self.objectId, self.bodyObjectId};
  int count = (self.bodyObjectId.valid() && !(self.bodyObjectId == self.objectId)) ? 2 : 1;
  for (int t = 0; t < count; ++t) {
    auto* go = dynamic_cast<GameObject*>(ObjectTable::instance().resolve(targets[t]));
    if (!go) continue;
    // Index loop: a handler may add components; destruction waits for the next flush.
    for (size_t i = 0; i < go->components().size(); ++i) {
      if (go->isDestroying() || !go->activeInHierarchy()) break;
      Component* c = go->components()[i].get();
      if (!c->enabled() || c->isDestroying()) continue;
      call(c);
    }
  }
}

void sendTrigger(EventKind kind, const Side& self, const Side& other) {
  Collider* otherCollider = resolveCollider(other);
  if (!otherCollider) return;
  forReceivers(self, [&](Component* c) {
    switch (kind) {
      case EventKind::TriggerEnter: callGuarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(otherCollider); }); break;
      case EventKind::TriggerStay: callGuarded(c, "OnTriggerStay", [&] { c->OnTriggerStay(otherCollider); }); break;
      case EventKind::TriggerExit: callGuarded(c, "OnTriggerExit", [&] { c->OnTriggerExit(otherCollider); }); break;
      default: break;
    }
  });
}

void sendCollision(const Side& self, const Side& other, const Vector3& selfVelocity, const Vector3& otherVelocity,
                   const std::vector<ContactPoint>& contacts, bool flip) {
  Collider* otherCollider = resolveCollider(other);
  if (!otherCollider) return;
  Collision collision;
  collision.collider = otherCollider;
  collision.rigidbody = otherCollider->attachedRigidbody();
  collision.relativeVelocity = otherVelocity - selfVelocity;
  collision.contacts = contacts;
  if (flip)
    for (auto& p : collision.contacts) p.normal = -p.normal;
  forReceivers(self, [&](Component* c) { callGuarded(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); }); });
}

void deliver(const ContactEvent& e) {
  if (e.kind == EventKind::CollisionEnter) {
    sendCollision(e.a, e.b, e.velocityA, e.velocityB, e.contacts, false);
    sendCollision(e.b, e.a, e.velocityB, e.velocityA, e.contacts, true);
  } else {
    sendTrigger(e.kind, e.a, e.b);
    sendTrigger(e.kind, e.b, e.a);
  }
}

}  // namespace

// ---- after the step ----

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
  if (allAtRestAsBefore(dispatcher)) return;
  collectPoints(dispatcher);
  mergePoints();
  queueChanges();
  rememberQuiet();
}

bool ContactTracker::allAtRestAsBefore(btCollisionDispatcher& dispatcher) const {
  if (!seenAllAtRest_ || dispatcher.getNumManifolds() != static_cast<int>(seen_.size())) return false;
  for (size_t i = 0; i < seen_.size(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(static_cast<int>(i));
    const Seen& was = seen_[i];
    if (m != was.manifold || m->getBody0() != was.object0 || m->getBody1() != was.object1) return false;
    if (!restingSolid(m->getBody0()) || !restingSolid(m->getBody1())) return false;
  }
  return true;
}

const ContactTracker::QuietManifold* ContactTracker::quietFrom(const void* manifold, const void* object0,
                                                              const void* object1) const {
  auto it = std::lower_bound(quiet_.begin(), quiet_.end(), manifold,
                             [](const QuietManifold& q, const void* m) { return std::less<const void*>()(q.manifold, m); });
  if (it == quiet_.end() || it->manifold != manifold || it->object0 != object0 || it->object1 != object1) return nullptr;
  return &*it;
}

// Keeps, for each manifold read this step with both objects at rest, the solid pairs it kept
// going; those carried over keep theirs as they were.
void ContactTracker::rememberQuiet() {
  for (QuietManifold& q : nextQuiet_) {
    if (!q.read) continue;
    q.first = static_cast<uint32_t>(nextQuietKeys_.size());
    for (uint32_t k = q.firstCandidate; k < q.firstCandidate + q.candidates; ++k)
      if (findIn(solidPairs_, candidates_[k].key)) nextQuietKeys_.push_back(candidates_[k].key);
    // Once each: the points of a body's several colliders may come mixed.
    auto from = nextQuietKeys_.begin() + q.first;
    std::sort(from, nextQuietKeys_.end());
    nextQuietKeys_.erase(std::unique(from, nextQuietKeys_.end()), nextQuietKeys_.end());
    q.count = static_cast<uint32_t>(nextQuietKeys_.size()) - q.first;
    q.read = false;
  }
  std::sort(nextQuiet_.begin(), nextQuiet_.end(),
            [](const QuietManifold& x, const QuietManifold& y) { return std::less<const void*>()(x.manifold, y.manifold); });
  quiet_.swap(nextQuiet_);
  quietKeys_.swap(nextQuietKeys_);
  nextQuiet_.clear();
  nextQuietKeys_.clear();
}

// One candidate per contact point of two colliders that may make calls.
void ContactTracker::collectPoints(btCollisionDispatcher& dispatcher) {
  candidates_.clear();
  runs_.clear();
  carried_.clear();
  seen_.clear();
  seenAllAtRest_ = true;
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    seen_.push_back({m, m->getBody0(), m->getBody1()});
    // Read with both objects at rest last step and still at rest: Bullet has not touched it.
    QuietManifold* readNow = nullptr;
    if (restingSolid(m->getBody0()) && restingSolid(m->getBody1())) {
      if (const QuietManifold* q = quietFrom(m, m->getBody0(), m->getBody1())) {
        nextQuiet_.push_back(*q);
        QuietManifold& kept = nextQuiet_.back();
        kept.first = static_cast<uint32_t>(nextQuietKeys_.size());
        for (uint32_t k = q->first; k < q->first + q->count; ++k) {
          nextQuietKeys_.push_back(quietKeys_[k]);
          carried_.push_back(quietKeys_[k]);
        }
        continue;
      }
      nextQuiet_.push_back({m, m->getBody0(), m->getBody1(), 0, 0, static_cast<uint32_t>(candidates_.size()), 0, true});
      readNow = &nextQuiet_.back();
    } else {
      seenAllAtRest_ = false;
    }
    int n = m->getNumContacts();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      ColliderRecord* c0 = recordOf(m->getBody0(), p.m_index0);
      ColliderRecord* c1 = recordOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->body && c0->body == c1->body) continue;
      bool trigger = c0->trigger || c1->trigger;
      // Static and kinematic bodies touching each other make no collision calls.
      if (!trigger && !((c0->body && c0->body->dynamic()) || (c1->body && c1->body->dynamic()))) continue;
      float d = p.getDistance();
      Candidate cand;
      bool swapped = c1->serial < c0->serial;
      cand.a = swapped ? c1 : c0;
      cand.b = swapped ? c0 : c1;
      cand.key = {cand.a->serial, cand.b->serial};
      cand.trigger = trigger;
      cand.touching = trigger ? d < 0 : d < kSolidTouch;
      if (!trigger) {
        ContactPoint& cp = cand.point;
        cp.point = (fromBt(p.getPositionWorldOnA()) + fromBt(p.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal points from body 1 towards body 0.
        Vector3 normal = fromBt(p.m_normalWorldOnB);
        cp.normal = swapped ? -normal : normal;
        cp.separation = d;
      }
      if (!runs_.empty() && runs_.back().key == cand.key) ++runs_.back().count;
      else runs_.push_back({cand.key, static_cast<uint32_t>(candidates_.size()), 1});
      candidates_.push_back(cand);
    }
    if (readNow) readNow->candidates = static_cast<uint32_t>(candidates_.size()) - readNow->firstCandidate;
  }
}

// Puts the candidates in pair order (a pair's points stay in Bullet's order) and makes one Pair
// of each pair's points. Bullet gives a pair's points together, one manifold at a time, so the
// runs of one pair are sorted (by pair, then by where they came) rather than the points.
void ContactTracker::mergePoints() {
  auto before = [](const Run& x, const Run& y) { return x.key < y.key || (x.key == y.key && x.first < y.first); };
  if (!std::is_sorted(runs_.begin(), runs_.end(), before)) std::sort(runs_.begin(), runs_.end(), before);
  ordered_.clear();
  pairs_.clear();
  for (const Run& run : runs_) {
    for (uint32_t k = run.first; k < run.first + run.count; ++k) {
      const Candidate& c = candidates_[k];
      const size_t i = ordered_.size();
      ordered_.push_back(c);
      if (!pairs_.empty() && pairs_.back().key == c.key) {
        pairs_.back().touching |= c.touching;
        pairs_.back().end = i + 1;
      } else {
        pairs_.push_back({c.key, c.a, c.b, c.trigger, c.touching, i, i + 1});
      }
    }
  }
}

// Compares this step's pairs with the last step's and queues what changed: all enters, then
// stays, then exits, then collisions, each in pair order.
void ContactTracker::queueChanges() {
  // Kept between steps for their storage.
  auto& [enters, stays, exits, collisions] = queued_;
  auto& [nextTriggers, nextSolids] = nextPairs_;
  for (const Pair& c : pairs_) {
    const ActivePair* was = findIn(c.trigger ? triggerPairs_ : solidPairs_, c.key);
    // A pair begins with real contact and lasts while Bullet keeps any point for it.
    if (!was && !c.touching) continue;
    ActivePair now;
    now.key = c.key;
    now.a = sideOf(*c.a);
    now.b = sideOf(*c.b);
    now.entered = was ? was->entered : false;
    (c.trigger ? nextTriggers : nextSolids).push_back(now);
    if (c.trigger) {
      (was ? stays : enters).push_back(eventOf(was ? EventKind::TriggerStay : EventKind::TriggerEnter, now));
    } else if (!was) {
      ContactEvent e = eventOf(EventKind::CollisionEnter, now);
      for (size_t i = c.first; i < c.end; ++i) e.contacts.push_back(ordered_[i].point);
      e.velocityA = velocityBeforeStep(c.a);
      e.velocityB = velocityBeforeStep(c.b);
      collisions.push_back(std::move(e));
    }
  }
  // Pairs of manifolds at rest go on as they were, with no call.
  if (!carried_.empty()) {
    for (const PairKey& key : carried_)
      if (const ActivePair* was = findIn(solidPairs_, key)) nextSolids.push_back(*was);
    std::sort(nextSolids.begin(), nextSolids.end(), [](const ActivePair& x, const ActivePair& y) { return x.key < y.key; });
  }
  for (const ActivePair& p : triggerPairs_)
    if (p.entered && !findIn(nextTriggers, p.key)) exits.push_back(eventOf(EventKind::TriggerExit, p));
  triggerPairs_.swap(nextTriggers);
  solidPairs_.swap(nextSolids);
  nextTriggers.clear();
  nextSolids.clear();
  for (auto* group : {&enters, &stays, &exits, &collisions}) {
    for (auto& e : *group) events_.push_back(std::move(e));
    group->clear();
  }
}

// ---- delivery ----

void ContactTracker::dispatch() {
  dispatching_ = true;
  // Index loop: exits of colliders that leave the world during a call join the end.
  for (size_t i = 0; i < events_.size(); ++i) {
    ContactEvent e = events_[i];
    if (e.needsBoth && (gone(e.key.a) || gone(e.key.b))) continue;
    if (e.kind == EventKind::TriggerEnter) markEntered(e.key);
    deliver(e);
  }
  events_.clear();
  left_.clear();
  dispatching_ = false;
}

void ContactTracker::colliderLeft(uint64_t serial) {
  // Only calls still queued can name it; serials are never given out again.
  if (!events_.empty()) left_.push_back(serial);
  std::vector<ContactEvent> exits;
  auto involves = [serial](const ActivePair& p) { return p.key.a == serial || p.key.b == serial; };
  for (const ActivePair& p : triggerPairs_)
    if (involves(p) && p.entered) {
      ContactEvent e = eventOf(EventKind::TriggerExit, p);
      e.needsBoth = false;
      exits.push_back(std::move(e));
    }
  std::erase_if(triggerPairs_, involves);
  std::erase_if(solidPairs_, involves);
  if (dispatching_) {
    for (auto& e : exits) events_.push_back(std::move(e));
    return;
  }
  for (auto& e : exits) deliver(e);
}

void ContactTracker::markEntered(const PairKey& key) {
  auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), key,
                             [](const ActivePair& p, const PairKey& k) { return p.key < k; });
  if (it != triggerPairs_.end() && it->key == key) it->entered = true;
}

bool ContactTracker::gone(uint64_t serial) const { return std::find(left_.begin(), left_.end(), serial) != left_.end(); }

}  // namespace engine

/*
 * Turns contact callbacks into text entries and builds the boxes that cause them: every callback
 * passes through one recording function, so a test can check both what touched and in which order.
 */
#include "support/PhysicsTestWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"

using namespace engine;

namespace testsupport {

ENGINE_REGISTER_COMPONENT(PhysicsProbe)

int PhysicsProbe::count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
void PhysicsProbe::record(const std::string& call, const GameObject* other) {
  // Entries are whole texts such as "enter Gate", and count() compares whole entries, so counting
  // "enter" alone gives 0.
  calls.push_back(call + " " + other->name());
  if (journal) journal->push_back(gameObject()->name() + " " + call + " " + other->name());
}
void PhysicsProbe::OnTriggerEnter(Collider* other) {
  record("enter", other->gameObject());
  // Runs after the entry is stored, so a reaction that looks at the calls already finds this one.
  if (onEnter) onEnter(other);
}
void PhysicsProbe::OnTriggerStay(Collider* other) { record("stay", other->gameObject()); }
void PhysicsProbe::OnTriggerExit(Collider* other) { record("exit", other->gameObject()); }
void PhysicsProbe::OnCollisionEnter(const Collision& collision) {
  record("collide", collision.gameObject());
  lastCollision = collision;
}

GameObject* PhysicsTest::staticBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return go;
}

GameObject* PhysicsTest::bodyBox(const std::string& name, const Vector3& position, const Vector3& size, float mass) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(position);
  go->AddComponent<BoxCollider>()->size = size;
  // The Rigidbody is what sets this apart from staticBox, which adds a collider alone.
  go->AddComponent<Rigidbody>()->mass = mass;
  return go;
}

}  // namespace testsupport

#pragma once
// Helpers for physics tests: an engine with the physics system, stepped one physics step per
// frame, and builders for boxes, bodies and a component that records contact calls.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine::test {

/// Writes every contact call it receives as "<call> <other object>" (enter, stay, exit, collide).
class PhysicsProbe : public Component {
  ENGINE_COMPONENT(PhysicsProbe, Component)
 public:
  std::vector<std::string> calls;
  std::function<void(Collider*)> onEnter;  // optional reaction to an enter
  std::vector<std::string>* journal = nullptr;  // optional shared record: "<self> <call> <other>"
  Collision lastCollision;

  int count(const std::string& call) const;
  void record(const std::string& call, const GameObject* other);
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;
  Engine engine;
  BulletPhysics& physics = installPhysics(engine);

  /// Runs `n` frames of one physics step each.
  void steps(int n) { engine.run(n, kStep); }

  GameObject* staticBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger = false);
  /// A dynamic box with its collider on the same object.
  GameObject* bodyBox(const std::string& name, const Vector3& position, const Vector3& size, float mass = 1.0f);
};

}  // namespace engine::test

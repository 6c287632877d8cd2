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

namespace testsupport {

/// Writes every contact call it receives as "<call> <other object>" (enter, stay, exit, collide).
class PhysicsProbe : public engine::Component {
  ENGINE_COMPONENT(PhysicsProbe, engine::Component)
 public:
  std::vector<std::string> calls;
  std::function<void(engine::Collider*)> onEnter;  // optional reaction to an enter
  std::vector<std::string>* journal = nullptr;  // optional shared record: "<self> <call> <other>"
  engine::Collision lastCollision;

  int count(const std::string& call) const;
  void record(const std::string& call, const engine::GameObject* other);
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;
  engine::Engine engine;
  engine::BulletPhysics& physics = engine::installPhysics(engine);

  /// Runs `n` frames of one physics step each.
  void steps(int n) { engine.run(n, kStep); }

  engine::GameObject* staticBox(const std::string& name, const engine::Vector3& position, const engine::Vector3& size, bool trigger = false);
  /// A dynamic box with its collider on the same object.
  engine::GameObject* bodyBox(const std::string& name, const engine::Vector3& position, const engine::Vector3& size, float mass = 1.0f);
};

}  // namespace testsupport

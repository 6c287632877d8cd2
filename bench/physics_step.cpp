// One physics step of a level: a car driving in circles among 500 static boxes and through
// 100 trigger volumes (checkpoints and coins), with the contact calls dispatched after it.
#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace {

using namespace engine;

GameObject* box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(position);
  auto* b = go->AddComponent<BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return go;
}

CarController* car() {
  GameObject* root = GameObject::Create("Car");
  root->setTag("Player");
  root->transform()->setPosition({0, 0.55f, -30});
  root->AddComponent<Rigidbody>()->mass = 1300;
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(root->transform(), false);
  body->transform()->setLocalPosition({0, 0.2f, 0});
  body->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.3f};
  auto* c = root->AddComponent<CarController>();
  Ref<WheelCollider>* slots[4] = {&c->FrontLeft, &c->FrontRight, &c->RearLeft, &c->RearRight};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("Wheel");
    w->transform()->SetParent(root->transform(), false);
    w->transform()->setLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.35f : -1.35f});
    *slots[i] = w->AddComponent<WheelCollider>();
  }
  return c;
}

struct Level {
  Engine engine;
  BulletPhysics& physics = installPhysics(engine);
  CarController* player = nullptr;

  // Every ten seconds of driving the car goes back to the start, so it keeps circling
  // among the zones instead of wandering off into the blocks.
  void restartCar() {
    player->transform()->setPosition({0, 0.55f, -30});
    player->transform()->setRotation(Identity());
    player->rigidbody()->setVelocity(Vec3::zero);
    player->rigidbody()->setAngularVelocity(Vec3::zero);
  }

  Level() {
    box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, false);
    // 500 static boxes: walls, crates and ramps' blocks over the level, outside the car's circle.
    for (int i = 0; i < 500; ++i) {
      float angle = i * 0.7f, r = 60.0f + (i % 50) * 8.0f;
      box("Block", {r * std::cos(angle), 1.0f, r * std::sin(angle)}, {2 + i % 3, 2, 2 + i % 4}, false);
    }
    // 100 triggers, half of them on the car's circle so it keeps entering and leaving them.
    for (int i = 0; i < 100; ++i) {
      float angle = i * 0.125f, r = i % 2 ? 30.0f : 45.0f + i;
      box("Zone", {r * std::cos(angle), 1.5f, r * std::sin(angle)}, {4, 3, 4}, true);
    }
    player = car();
    player->setInputs(0.7f, 0, 0.35f, 0);
    engine.run(240, 1.0f / 120.0f);  // built, settled and moving
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  const float dt = 1.0f / 120.0f;
  int n = 0;
  float fastest = 0;
  for (auto _ : state) {
    level.physics.fixedStep(dt);
    level.physics.afterFixedStep();
    if (++n % 1200 == 0) {
      state.PauseTiming();
      fastest = std::max(fastest, level.player->speed());
      level.restartCar();
      state.ResumeTiming();
    }
  }
  state.counters["car_top_kmh"] = fastest;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same step inside a whole headless engine frame (components, flush) for comparison.
void BM_EngineFrameWithOneStep(benchmark::State& state) {
  Level level;
  int n = 0;
  for (auto _ : state) {
    level.engine.step(1.0f / 120.0f);
    if (++n % 1200 == 0) {
      state.PauseTiming();
      level.restartCar();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EngineFrameWithOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace

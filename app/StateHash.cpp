/*
 * Folds the clocks, the active rigid bodies and the level's game state into one 64-bit number,
 * which stateHashHex() prints as text. The result depends on the order of the add() calls and of
 * the engine's object list, so adding, dropping or moving a value changes the hashes of otherwise
 * equal runs.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace app {

namespace {

// FNV-1a over the bytes of each value: cheap, and order-sensitive as a replay check must be.
class Hasher {
 public:
  // Hashes the raw bytes, so a type with padding would bring in bytes of no fixed value. Vectors
  // and quaternions take the overloads below, which go component by component.
  template <class T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
  }
  void add(const engine::Vector3& v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(const engine::Quaternion& q) {
    add(q.w);
    add(q.x);
    add(q.y);
    add(q.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

uint64_t stateHash(const engine::Engine& engine) {
  Hasher h;
  const engine::TimeState& t = engine.time();
  h.add(t.frameCount);
  h.add(t.physicsSteps);
  h.add(t.time);
  h.add(t.timeScale);
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    if (auto* body = object->GetComponent<engine::Rigidbody>()) {
      h.add(body->position());
      h.add(body->rotation());
      h.add(body->velocity());
      h.add(body->angularVelocity());
    }
  }
  const GameManager& gm = GameManager::Instance();
  h.add(gm.Objectives);
  h.add(gm.GameStatus.has_value());
  // Without save data, -1 is hashed so that the number of values stays the same.
  h.add(SaveData::Instance ? SaveData::Instance->Coins : -1);
  // Unlike the bodies above, level controllers are hashed even on inactive objects.
  for (const auto& object : engine.objects()) {
    if (auto* level = object->GetComponent<_GameController>()) {
      h.add(level->LevelTime);
      h.add(level->FinishCount);
      if (auto* p = object->GetComponent<GamePlayController>()) h.add(p->Chances);
    }
  }
  return h.value();
}

std::string stateHashHex(const engine::Engine& engine) {
  // Sixteen digits and the terminating zero; small values are padded with leading zeros.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateHash(engine)));
  return text;
}

}  // namespace app

#pragma once
// Shared set-up of the car and level behaviour tests: a fresh engine with the physics system,
// the fixture scenes of tests/data on the search path, a fresh game state and saved record,
// and frames of a fixed length.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/physics/BulletPhysics.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace testsupport {

class CarWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;  // two physics steps of 1/120 s per frame

  CarWorld() {
    GameManager::ResetToDefaults();
    GameManager::Instance().Initialized = true;  // no save file is read: the record is fresh
    SaveData::Instance = std::make_shared<SaveData>();
    engine.scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
    engine::BulletPhysics::require();
  }
  ~CarWorld() override {
    SaveData::Instance.reset();
    GameManager::ResetToDefaults();
  }

  /// Runs `n` frames of kFrame real seconds each.
  void frames(int n) { engine.run(n, kFrame); }
  /// Runs frames until `seconds` of real time have passed.
  void realSeconds(float seconds) { engine.runFor(seconds, kFrame); }
  void load(const std::string& scene) { engine.scenes().loadNow(scene); }
  static engine::GameObject* find(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << "no active object named " << name;
    return go;
  }

  engine::LogCapture log;
  engine::Engine engine;
};

}  // namespace testsupport

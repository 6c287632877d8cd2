#pragma once
// A headless engine with the level test scene loaded: a fresh game state and saved progress
// in a temporary data folder, a fixed random seed (the engine seeds the shared generator), frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/EndCutSceneHandler.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Random.h"
#include "support/TempFolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace testsupport {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // The fixture scene uses these components; naming them keeps their registration linked in.
    (void)EndCutSceneHandler::staticType();
    (void)engine::BoxCollider::staticType();
    (void)engine::CapsuleCollider::staticType();
    engine::DataFolder::configure({dir.path(), dir / "config"});
    GameManager::ResetToDefaults();
    GameManager::Instance().Initialized = true;
    SaveData::Instance = std::make_shared<SaveData>();
    engine::EngineOptions options;
    options.seed = 1234;
    eng = std::make_unique<engine::Engine>(options);
    eng->scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
  }
  void TearDown() override {
    eng.reset();
    SaveData::Instance.reset();
    GameManager::ResetToDefaults();
    engine::DataFolder::configure({});
  }

  /// Loads the level scene for `mode`, level `level`, car `car`, and runs its first frame.
  void load(CurrentMode mode, int level, int car = 0, const std::string& scene = "LevelBasic") {
    GameManager& gm = GameManager::Instance();
    gm.currentmode = mode;
    gm.CurrentLevel = level;
    gm.CurrentPlayer = car;
    eng->scenes().loadNow(scene);
    step();
    engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
    ASSERT_NE(holder, nullptr);
    gc = holder->GetComponent<_GameController>();
    gp = holder->GetComponent<GamePlayController>();
    ASSERT_NE(gc, nullptr);
  }

  void step(int frames = 1) { eng->run(frames, kFrame); }
  void runFor(float seconds) { eng->runFor(seconds, kFrame); }

  /// Any object of the loaded scenes with this name, active or not (the first in hierarchy order).
  static engine::GameObject* named(const std::string& name) {
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (o->name() == name) return o;
    return nullptr;
  }
  static bool active(const engine::Ref<engine::GameObject>& o) { return o.get() && o->activeSelf(); }
  static bool active(const std::string& name) {
    engine::GameObject* o = named(name);
    return o && o->activeSelf();
  }

  GameManager& gm() { return GameManager::Instance(); }
  SaveData& save() { return *SaveData::Instance; }

  testsupport::TempFolder dir;
  std::unique_ptr<engine::Engine> eng;
  _GameController* gc = nullptr;
  GamePlayController* gp = nullptr;
};

}  // namespace testsupport

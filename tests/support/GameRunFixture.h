#pragma once
// A headless run of the shipped game: the engine with the systems the stuntcar executable
// installs, the shipped content only, a fresh data and config folder, default game state,
// preferences and saved progress, a fixed seed, and frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/TempFolder.h"

namespace testsupport {

class GameRunFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1234;
    eng = std::make_unique<engine::Engine>(engineOptions);
    engine::DataFolder::configure({dir.path(), dir / "config"});
    engine::Preferences::Unload();
    engine::Application::setUrlSink([](const std::string&) {});
    engine::Application::resetQuit();
    GameManager::ResetToDefaults();
    SaveData::Instance.reset();
    engine::AudioListener::setPause(false);
    engine::AudioListener::setVolume(1);
    app::Options options;
    options.headless = true;
    app::installSystems(*eng, options);
  }
  void TearDown() override {
    eng.reset();
    engine::Application::setUrlSink({});
    engine::Preferences::Unload();
    SaveData::Instance.reset();
    GameManager::ResetToDefaults();
    engine::DataFolder::configure({});
  }

  void step(int frames = 1) { eng->run(frames, kFrame); }
  void runFor(float seconds) { eng->runFor(seconds, kFrame); }

  /// Error lines logged so far, one per line of the message.
  std::string errors() const {
    std::string out;
    for (const auto& line : log.lines())
      if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
  }

  /// Any object of the loaded scenes with this name, active or not (the first in hierarchy order).
  static engine::GameObject* named(const std::string& name) {
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (o->name() == name) return o;
    return nullptr;
  }
  /// The object at this path from a root of the loaded scenes ("Canvas/Hud/Timer"), or null.
  static engine::GameObject* at(const std::string& path);

  testsupport::TempFolder dir;
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> eng;
};

inline engine::GameObject* GameRunFixture::at(const std::string& path) { return engine::loadedObjectAt(path); }

}  // namespace testsupport

#pragma once
// A headless run for menu tests: a fresh engine that finds the Menu* fixture scenes, a fresh
// data and config folder, default game state and preferences, a local ad network and the ad
// manager, and helpers to step frames with a fixed delta.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/QualitySettings.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "services/AdsManager_Admob.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace testsupport {

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    eng = std::make_unique<engine::Engine>();
    eng->scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR);
    engine::DataFolder::configure({dir.path(), dir / "config"});
    engine::Preferences::Unload();
    engine::Application::setUrlSink([this](const std::string& url) { opened.push_back(url); });
    engine::Application::resetQuit();
    engine::Application::setPlatform("Linux");
    GameManager::ResetToDefaults();
    engine::AudioListener::setPause(false);
    engine::AudioListener::setVolume(1);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
  }
  void TearDown() override {
    eng.reset();
    engine::Application::setUrlSink({});
    engine::Application::setPlatform("Linux");
    engine::Preferences::Unload();
    SaveData::Instance.reset();
    GameManager::ResetToDefaults();
    engine::DataFolder::configure({});
  }

  /// Adds the local ad network (with short ads) and a started ad manager, and waits until
  /// both ads are loaded unless the network serves none.
  void startAds(engine::AdsBehaviour behaviour = engine::AdsBehaviour::Fill) {
    engine::AdsSettings s = engine::AdsSettings::forBehaviour(behaviour);
    s.rewardedSeconds = 3;
    s.rewardedEndCardSeconds = 0.5;
    network = eng->addSystem(std::make_unique<engine::AdNetwork>(s));
    engine::GameObject::Create("AdsManager")->AddComponent<AdsManager_Admob>();
    eng->runFor(0.7f, kFrame);
  }
  /// Shows the ready video and watches it to the reward.
  void watchVideoToTheEnd() { eng->runFor(3.2f, kFrame); }

  void load(const std::string& scene) {
    eng->scenes().loadNow(scene);
    step();  // Start
  }
  void step(int frames = 1) { eng->run(frames, kFrame); }

  static engine::GameObject* find(const std::string& name) { return engine::GameObject::Find(name); }
  static std::string textOf(const std::string& name) {
    engine::GameObject* o = find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<engine::Text>()->text : "";
  }
  static bool active(const std::string& name) {
    // Find sees only active objects; look inactive ones up from the whole scene.
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (o->name() == name) return o->activeSelf();
    ADD_FAILURE() << "no object " << name;
    return false;
  }
  static std::string sceneName() { return engine::SceneManager::get().activeSceneName(); }
  static int coins() { return SaveData::Instance->Coins; }
  /// The coins in the save file, read back into a fresh record.
  int savedCoins() {
    auto kept = SaveData::Instance;
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoad::LoadProgress();
    int c = SaveData::Instance->Coins;
    SaveData::Instance = kept;
    return c;
  }
  void holdBackKey(bool down) {
    engine::Input::get().queue(down ? engine::InputEvent::keyDown(engine::KeyCode::Escape)
                                    : engine::InputEvent::keyUp(engine::KeyCode::Escape));
  }

  testsupport::TempFolder dir;
  std::unique_ptr<engine::Engine> eng;
  engine::AdNetwork* network = nullptr;
  engine::LogCapture log;
  std::vector<std::string> opened;
};

}  // namespace testsupport

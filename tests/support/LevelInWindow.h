#pragma once
// A shipped level drawn in an unpaced 1280x720 window, for tests that look at its pictures: a
// fresh data folder, the game's systems, the window (made for that quality level, as the game
// makes it for the level in force at its start), the level entered at a quality level and
// its first half second played (it starts and picks a sky). The quality level in force before
// and the data folder are put back when it ends. Tests start with XVFB_TEST_PRELUDE() first, so
// that there is a display to open the window on.
#include <cstdlib>
#include <memory>
#include <string>

#include "support/TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "platform/core/Core.h"
#include "platform/io/DataFolder.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/WindowSession.h"

namespace testsupport {

class LevelInWindow {
 public:
  LevelInWindow() : keptQuality_(engine::QualitySettings::GetQualityLevel()) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    engine::DataFolder::configure({data_.path(), data_.path() + "/config"});
  }
  ~LevelInWindow() {
    session_.reset();
    engine_.reset();
    engine::QualitySettings::SetQualityLevel(keptQuality_);
    engine::DataFolder::configure({});
  }
  LevelInWindow(const LevelInWindow&) = delete;
  LevelInWindow& operator=(const LevelInWindow&) = delete;

  /// Empty, or why the level could not be shown.
  std::string open(const app::LevelChoice& choice, int quality) {
    engine_ = std::make_unique<engine::Engine>();
    app::Options options;
    app::installSystems(*engine_, options);
    session_ = std::make_unique<engine::WindowSession>(*engine_, engine::WindowOptions::unpaced());
    engine::QualitySettings::SetQualityLevel(quality);  // the window is made for the level in force
    std::string error;
    if (!session_->open(error)) return error;
    if (error = app::enterLevel(*engine_, choice); !error.empty()) return error;
    controller_ = engine::GameObject::FindObjectOfType<GamePlayController>();
    if (!controller_) return "the level has no GamePlayController";
    engine::QualitySettings::SetQualityLevel(quality);
    for (int i = 0; i < 30; ++i) session_->frame(1.0f / 60);
    route_ = engine::GameObject::FindObjectOfType<LevelRoute>();
    if (!route_) return "the level has no route";
    return {};
  }

  /// From here on the level is seen by a camera of the test's own alone; its object.
  engine::GameObject* ownCamera(float fieldOfView) {
    for (engine::Camera* c : engine::Camera::allCameras()) c->setEnabled(false);
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = fieldOfView;
    camera->farClipPlane = 1000;
    return eye;
  }

  engine::WindowSession& session() { return *session_; }
  engine::GLRenderer& renderer() { return *session_->renderer(); }
  GamePlayController& controller() { return *controller_; }
  LevelRoute& route() { return *route_; }

 private:
  TempFolder data_;
  int keptQuality_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::WindowSession> session_;
  GamePlayController* controller_ = nullptr;
  LevelRoute* route_ = nullptr;
};

}  // namespace testsupport

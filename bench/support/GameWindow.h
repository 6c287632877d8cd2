#pragma once
// The shipped game in an unpaced 1280x720 window for a render benchmark: a fresh data folder,
// the game's systems (and any the benchmark adds) and the window, open. open() says why the run
// must be skipped, or is empty.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "bench/support/BenchDataFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Core.h"
#include "platform/window/WindowSession.h"

namespace benchsupport {

class GameWindow {
 public:
  std::string open(const std::function<void(engine::Engine&)>& addSystems = {}) {
    if (!std::getenv("DISPLAY")) return "no display (start it under xvfb-run)";
    if (!data_.ready()) return "no temporary folder";
    app::Options options;
    app::installSystems(engine_, options);
    if (addSystems) addSystems(engine_);
    session_.emplace(engine_, engine::WindowOptions::unpaced());
    std::string error;
    if (!session_->open(error)) return error;
    return {};
  }

  engine::Engine& engine() { return engine_; }
  engine::WindowSession& session() { return *session_; }

 private:
  BenchDataFolder data_;  // first: the engine starts with its folders set
  engine::Engine engine_;
  std::optional<engine::WindowSession> session_;
};

}  // namespace benchsupport

#include "app/Game.h"

#include <cstdio>

#include "app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsSettings.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"

namespace app {

std::string versionString() { return STUNTCAR_VERSION; }

void installSystems(engine::Engine& engine, const Options& options) {
  engine.addSystem(std::make_unique<engine::AdNetwork>(
      engine::AdsSettings::forBehaviour(engine::parseAdsBehaviour(options.ads))));
}

int runGame(const Options& options) {
  engine::Log::setConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (!options.logFile.empty()) {
    std::string error;
    if (!engine::Log::openFile(options.logFile, &error)) {
      std::fprintf(stderr, "stuntcar: cannot open the log file: %s\n", error.c_str());
      return 1;
    }
  }
  engine::DataFolder::configure({options.dataDir, options.configDir});
  if (options.seed) engine::Random::InitState(*options.seed);
  engine::Engine engine;
  installSystems(engine, options);
  if (!engine.scenes().hasScene(options.scene)) {
    engine::Log::error("no scene named '" + options.scene + "'");
    return 1;
  }
  try {
    engine.scenes().loadNow(options.scene);
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return 1;
  }
  LoopLimits limits;
  limits.frames = options.frames;
  limits.quitAfterSeconds = options.quitAfter;
  int64_t frames = runHeadless(engine, limits);
  engine::Log::info("quit after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace app

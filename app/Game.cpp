#include "app/Game.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "app/ContentFolder.h"
#include "app/HeadlessLoop.h"
#include "app/LevelChoice.h"
#include "app/RunRecorder.h"
#include "app/ScenarioRunner.h"
#include "app/StateHash.h"
#include "autoplay/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsSettings.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/window/WindowOptions.h"
#include "platform/window/WindowSession.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/io/Log.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace app {

std::string versionString() { return STUNTCAR_VERSION; }

void installSystems(engine::Engine& engine, const Options& options) {
  // The order systems are added is the order they run in within each phase of a frame.
  // The player's rebound keys come from the preferences, before any scene reads the input.
  engine::Input::get().setControlBindings(engine::ControlBindings::load());
  engine::installPhysics(engine);
  engine::Tweens::get();
  engine::UISystem::get();
  // A --fast headless run draws nothing, ever: what only shapes the picture is left out.
  if (options.headless && options.fast) engine::RenderSystem::get().setSkipVisuals(true);
  engine::AudioSystem::get();
  engine.addSystem(std::make_unique<engine::AdNetwork>(
      engine::AdsSettings::forBehaviour(engine::parseAdsBehaviour(options.ads))));
  engine::AnalyticsSettings analytics;
  analytics.dependencyResult = engine::parseDependencyResult(options.analytics);
  engine.addSystem(std::make_unique<engine::AnalyticsService>(analytics));
}

namespace {

// Why a file cannot be written into its folder, or empty. Read-only file systems are caught
// here too; a folder's own permissions are not, for root.
std::string outputFolderProblem(const std::string& file) {
  const std::string folder = engine::Files::Parent(file);
  if (!engine::Files::IsDirectory(folder)) return "there is no folder " + folder;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write in " + folder + ": " + std::strerror(errno);
  if (engine::Files::IsDirectory(file)) return file + " is a folder, not a file";
  return {};
}

}  // namespace

int runGame(const Options& options) {
  engine::Log::setConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (!options.logFile.empty()) {
    std::string error;
    if (!engine::Log::openFile(options.logFile, &error)) {
      std::fprintf(stderr, "stuntcar: cannot open the log file: %s\n", error.c_str());
      return 1;
    }
  }
  // An output the run cannot write is told before the run, not after it.
  for (const auto& [option, file] : {std::pair<const char*, std::string>{"--report", options.report},
                                     std::pair<const char*, std::string>{"--screenshot", options.screenshot}}) {
    if (file.empty()) continue;
    if (std::string problem = outputFolderProblem(file); !problem.empty()) {
      std::fprintf(stderr, "stuntcar: %s %s: %s\n", option, file.c_str(), problem.c_str());
      return 2;
    }
  }
  engine::DataFolder::configure({options.dataDir, options.configDir});
  ContentFolder content = findContentFolder(options.contentDir, executableFolder());
  if (content.dir.empty()) {
    engine::Log::error(content.error());
    return 1;
  }
  engine::EngineOptions engineOptions;
  engineOptions.contentDir = content.dir;
  engineOptions.seed = options.seed ? *options.seed : std::random_device{}();
  engine::Engine engine(engineOptions);
  if (options.headless) {
    // No browser without a window: say what would have opened.
    engine::Application::setUrlSink([](const std::string& url) { engine::Log::info("open URL: " + url); });
  }
  installSystems(engine, options);
  // A scene the game must show but cannot load ends the run with an error, so that no player,
  // bot or test run goes on, stuck, behind it.
  std::string sceneFailure;
  engine.scenes().loadFailed.add(&sceneFailure, [&](const std::string& message) {
    if (sceneFailure.empty()) sceneFailure = message;
    engine.requestQuit();
  });
  RunRecorder* recorder = engine.addSystem(std::make_unique<RunRecorder>());
  if (options.level) {
    RunReport& r = recorder->report();
    r.mode = modeOptionName(options.level->mode);
    r.level = options.level->level;
    r.car = options.level->car;
    r.paint = options.level->paint;
    r.driver = options.level->driver;
  }
  autoplay::AutoplayBot* bot = nullptr;
  if (options.autoplay) {
    autoplay::BotSettings settings;
    settings.driver = options.level->driver;
    bot = engine.addSystem(std::make_unique<autoplay::AutoplayBot>(settings));
  }
  ScenarioRunner* scenario = nullptr;
  if (!options.script.empty()) {
    std::string error;
    std::optional<Scenario> read = readScenario(options.script, error);
    if (!read) {
      std::fprintf(stderr, "stuntcar: %s\n", error.c_str());
      return 2;
    }
    scenario = engine.addSystem(std::make_unique<ScenarioRunner>(engine, std::move(*read), options.script));
  }
  if (options.headless && !options.screenshot.empty()) {
    engine::Log::error("--screenshot needs a window; drop --headless");
    return 2;
  }
  if (options.level) {
    std::string error;
    try {
      error = enterLevel(engine, *options.level);
    } catch (const std::exception& e) {
      engine::Log::error(e.what());
      return 1;
    }
    if (!error.empty()) {
      std::fprintf(stderr, "stuntcar: %s\n", error.c_str());
      return 2;
    }
  } else {
    if (!engine.scenes().hasScene(options.scene)) {
      engine::Log::error("no scene named '" + options.scene + "' (looked in " + engine.scenes().searchedFolders("scenes") + ")");
      return 1;
    }
    try {
      engine.scenes().loadNow(options.scene);
    } catch (const std::exception& e) {
      engine::Log::error(e.what());
      return 1;
    }
  }
  int code = 0;
  if (options.headless) {
    LoopLimits limits;
    limits.frames = options.frames;
    limits.quitAfterSeconds = options.quitAfter;
    limits.targetFrameRate = engine::Application::targetFrameRate();
    limits.fast = options.fast;
    int64_t frames = runHeadless(engine, limits);
    engine::Log::info("quit after " + std::to_string(frames) + " frames");
  } else {
    engine::WindowOptions window;
    window.frames = options.frames;
    window.quitAfterSeconds = options.quitAfter;
    window.screenshotPath = options.screenshot;
    window.screenshotFolder = engine::DataFolder::persistentDataPath() + "/Screenshots";
    window.qualityProbeScene = "GamePlay";  // the level scene: what the quality has to carry
    code = engine::runWindowed(engine, window);
  }
  if (!sceneFailure.empty()) {
    std::fprintf(stderr, "stuntcar: quit because a scene or the content it shows could not be loaded\n");
    if (code == 0) code = 1;
  }
  if (scenario) {
    scenario->runEnded();
    if (scenario->failed()) {
      std::fprintf(stderr, "stuntcar: %s\n", scenario->failure().c_str());
      if (code == 0) code = 4;
    }
  }
  RunReport& report = recorder->report();
  report.stateHash = stateHashHex(engine);
  if (bot) {
    if (!bot->done()) report.reason = "the run was stopped before the level was decided";
    else if (!bot->won()) report.reason = bot->reason();
    if (!bot->won()) {
      std::fprintf(stderr, "stuntcar: autoplay did not win %s level %d with car %d: %s\n", report.mode.c_str(),
                   report.level, report.car, report.reason.c_str());
      if (code == 0) code = 3;
    }
  }
  engine::Log::info("state hash " + report.stateHash);
  if (!options.report.empty()) {
    std::string error;
    if (!recorder->finish().write(options.report, &error)) {
      engine::Log::error(error);
      if (code == 0) code = 1;
    }
  }
  engine::Preferences::Save();
  // Coins picked up in a level that was never left live only in memory: keep them.
  if (SaveData::Instance) SaveLoad::SaveProgress();
  return code;
}

}  // namespace app

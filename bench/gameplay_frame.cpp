// Cost of one headless frame of the shipped gameplay scene, with every system the game installs,
// in free mode (no level clock, so the level never times out and freezes while it is measured)
// while the player chooses the driver: the physics, the car and the level run, nobody drives.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Core.h"
#include "platform/io/DataFolder.h"
#include "state/CurrentMode.h"
#include "state/GameManager.h"

namespace {

void BM_GameplaySceneFrame(benchmark::State& state) {
  const std::string folder = (std::filesystem::temp_directory_path() / "stuntcar-bench").string();
  engine::DataFolder::configure({folder, folder + "/config"});
  engine::Log::setConsoleLevel(engine::LogLevel::Error);
  engine::EngineOptions options;
  options.seed = 1;
  engine::Engine e(options);
  app::Options appOptions;
  appOptions.headless = true;
  app::installSystems(e, appOptions);
  GameManager::Instance().currentmode = CurrentMode::FreeMode;
  e.scenes().loadNow("GamePlay");
  e.run(60, 1.0f / 60);  // past the start-up frames
  const uint64_t stepsBefore = e.time().physicsSteps;
  for (auto _ : state) e.step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(e.objects().size());
  state.counters["timeScale"] = engine::Time::timeScale();
  state.counters["stepsPerFrame"] =
      static_cast<double>(e.time().physicsSteps - stepsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameplaySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// How much faster than real time the game plays in a --fast run: the autoplay bot plays level 1
// of each mode from the driver line-up to the result dialog, frames back to back at 1/60 s, as
// `stuntcar --headless --fast --autoplay` does (scene load included). "simulated_per_wall" is
// seconds of play per second on the wall clock; "play_per_wall" leaves the scene load out (the
// chosen level itself is built in the first frame, when the level controller shows it, so it
// counts as play). Run it on one core:
//   taskset -c 0 build/bench/bench_autoplay_run --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <chrono>

#include <filesystem>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "autoplay/AutoplayBot.h"
#include "platform/core/Core.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state) {
  const auto mode = static_cast<CurrentMode>(state.range(0));
  const std::string folder = (std::filesystem::temp_directory_path() / "stuntcar-bench-autoplay").string();
  engine::Log::setConsoleLevel(engine::LogLevel::Error);
  double simulated = 0, playing = 0;
  int won = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    engine::DataFolder::configure({folder, folder + "/config"});
    engine::Preferences::Unload();
    GameManager::ResetToDefaults();
    SaveData::Instance.reset();
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine e(options);
    app::Options appOptions;
    appOptions.headless = true;
    appOptions.fast = true;
    app::installSystems(e, appOptions);
    auto* bot = e.addSystem(std::make_unique<autoplay::AutoplayBot>());
    app::LevelChoice choice;
    choice.mode = mode;
    if (std::string error = app::enterLevel(e, choice); !error.empty()) throw std::runtime_error(error);
    int frames = 0;
    const auto playStart = std::chrono::steady_clock::now();
    while (!e.quitRequested() && frames < 60 * 900) {
      e.step(1.0f / 60);
      ++frames;
    }
    playing += std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
    simulated += frames / 60.0;
    won += bot->won() ? 1 : 0;
  }
  state.counters["simulated_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["play_per_wall"] = playing > 0 ? simulated / playing : 0.0;
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayLevel)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

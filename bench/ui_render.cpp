// What the UI costs of a frame in a 1280x720 window: three screens of the shipped game (a race
// on career level 2 with its HUD, the main menu with the show car on its turntable, level
// selection), each drawn with its canvases and again with every canvas switched off, at a
// quality level, and with the UI's layer cache and without it. The UI's share is the difference
// of the frame times; other runs time the UI's part of each frame alone. Needs a display;
// without one it starts itself again under xvfb-run, and it pins itself to two cores (llvmpipe
// with two render threads) unless STUNTCAR_BENCH_ALL_CORES is set.
//   build/bench/bench_ui_render --benchmark_min_time=0.5
// "fps" is frames per second of real time; "CPU" is the main thread's time per frame,
// "process_cpu_ms" that of every thread (llvmpipe rasterises on its own threads);
// "ui_ms" is the UI's own time a frame: from a finished 3D picture to the UI drawn over it and
// finished too (the main thread's painting and OpenGL's rasterising); the wait for the 3D
// picture makes those frames a little slower. "ui_vertices" and "ui_draws" count what the UI
// handed to OpenGL in the last frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "autoplay/AutoplayBot.h"
#include "gameplay/LevelStopwatch.h"
#include "bench/support/ProcessCpu.h"
#include "bench/support/GameWindow.h"
#include "bench/support/RenderBenchMain.h"
#include "platform/core/Core.h"
#include "platform/io/QualitySettings.h"
#include "platform/ui/Canvas.h"
#include "platform/window/GLHeaders.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/UIPainter.h"
#include "platform/window/WindowSession.h"

namespace {

using namespace engine;

enum class Screen { Race, MainMenu, LevelSelection };

// The screen, entered as a player reaches it; the empty string, or why it could not be.
std::string enter(Engine& engine, Screen screen) {
  switch (screen) {
    case Screen::Race: {
      app::LevelChoice choice;
      choice.level = 2;
      return app::enterLevel(engine, choice);
    }
    case Screen::MainMenu: engine.scenes().loadNow("CarMenu"); return {};
    case Screen::LevelSelection: engine.scenes().loadNow("LevelSelection"); return {};
  }
  return "unknown screen";
}

void BM_UIRender(benchmark::State& state) {
  auto screen = static_cast<Screen>(state.range(0));
  bool withUI = state.range(1) != 0;
  bool timeUI = state.range(1) >= 3;
  bool layered = state.range(1) == 2 || state.range(1) == 4;
  int quality = static_cast<int>(state.range(2));
  {
    benchsupport::GameWindow game;
    QualitySettings::SetQualityLevel(quality);  // the window is made for the level in force, as at a start
    // The race is driven by the bot, as a player would drive it: the HUD counts and moves.
    std::string error = game.open([&](Engine& engine) {
      if (screen == Screen::Race) engine.addSystem(std::make_unique<autoplay::AutoplayBot>(autoplay::BotSettings{}));
    });
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    Engine& engine = game.engine();
    WindowSession& session = game.session();
    error = enter(engine, screen);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    QualitySettings::SetQualityLevel(quality);
    if (layered) session.painter()->layers().setEnabled(false);
    // The screen settles: its entrance plays out, the race's driver boards and the countdown
    // ends; shaders, meshes, textures and fonts load.
    for (int i = 0; i < 120; ++i) session.frame(1.0f / 60);
    if (screen == Screen::Race) {
      auto started = [] {
        auto* watch = GameObject::FindObjectOfType<LevelStopwatch>();
        return watch && watch->started();
      };
      for (int i = 0; i < 3000 && !started(); ++i) session.frame(1.0f / 60);
      if (!started()) {
        state.SkipWithError("the race did not start");
        return;
      }
      for (int i = 0; i < 60; ++i) session.frame(1.0f / 60);
    }
    if (!withUI)
      for (Canvas* c : GameObject::FindObjectsOfType<Canvas>()) c->setEnabled(false);
    for (int i = 0; i < 10; ++i) session.frame(1.0f / 60);
    double uiSeconds = 0;
    if (timeUI) session.renderer()->setOverlay([&] {
      glFinish();
      auto start = std::chrono::steady_clock::now();
      session.drawUI();
      glFinish();
      uiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    double cpuStart = benchsupport::processCpuSeconds();
    for (auto _ : state) session.frame(1.0f / 60);
    double cpu = benchsupport::processCpuSeconds() - cpuStart;
    if (timeUI) state.counters["ui_ms"] = uiSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["process_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    int draws = 0, vertices = 0;
    if (const ImDrawData* d = ImGui::GetDrawData(); d && d->Valid) {
      vertices = d->TotalVtxCount;
      for (int i = 0; i < d->CmdListsCount; ++i) draws += d->CmdLists[i]->CmdBuffer.Size;
    }
    state.counters["ui_vertices"] = vertices;
    state.counters["ui_draws"] = draws;
    QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
  }
}
// screen: 0 race, 1 main menu, 2 level selection; ui: 0 every canvas off, 1 drawn, 2 drawn with
// every shape layer by layer in every frame (no layer cache), 3 and 4 as 1 and 2 with the UI's
// part timed alone (ui_ms).
BENCHMARK(BM_UIRender)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}, {0, 2}})
    ->ArgNames({"screen", "ui", "quality"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runRenderBenchmarks(argc, argv); }

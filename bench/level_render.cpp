// Frames per second and CPU time per frame of the shipped game drawing a shipped level at
// 1280x720, at each quality level: the gameplay scene with career level 2 (its road, ramps,
// barriers, gates, coins, ground and the player's car), the game's systems running, and a
// camera flown along the level's route at a fixed pace, the same path for every level. Needs
// a display; without one it starts itself again under xvfb-run, and it pins itself to two
// cores (llvmpipe with two render threads) unless STUNTCAR_BENCH_ALL_CORES is set.
//   build/bench/bench_level_render --benchmark_min_time=0.5
// "fps" is frames per second of real time; "CPU" is the main thread's time per frame,
// "process_cpu_ms" that of every thread (llvmpipe rasterises on its own threads).
// STUNTCAR_BENCH_LEVEL ("stunt 3") picks another level. The level is drawn under the day sky,
// the one whose fog lets the most be seen (the game picks one of three at random);
// STUNTCAR_BENCH_SKY ("1" dusk, "2" night) picks another. STUNTCAR_BENCH_SHOTS=DIR saves every
// 60th frame of the flight as DIR/quality-Q-frame-N.png, to compare the look of two builds
// pixel by pixel (the run's timings then include the saving and mean nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ProcessCpu.h"
#include "bench/support/GameWindow.h"
#include "bench/support/RenderBenchMain.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "platform/core/Core.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/WindowSession.h"

namespace {

using namespace engine;

// A camera 4 m above the route and 9 m behind the point it looks at, moving 20 m a second.
class RouteFlight {
 public:
  explicit RouteFlight(const LevelRoute& route) {
    for (size_t i = 0; i < route.Points.size(); ++i) points_.push_back(route.worldPosition(i));
  }
  void place(Transform* camera, float seconds) const {
    float along = 20 * seconds;
    Vector3 ahead = at(along + 9), here = at(along);
    camera->setPosition(here + Vector3(0, 4, 0));
    camera->setRotation(LookRotation(ahead - (here + Vector3(0, 4, 0)), Vec3::up));
  }

 private:
  Vector3 at(float distance) const {
    if (points_.size() < 2) return points_.empty() ? Vector3(0) : points_[0];
    for (size_t i = 1; i < points_.size(); ++i) {
      float leg = glm::length(points_[i] - points_[i - 1]);
      if (distance <= leg) return points_[i - 1] + (points_[i] - points_[i - 1]) * (distance / std::max(leg, 1e-3f));
      distance -= leg;
    }
    return points_.back();
  }
  std::vector<Vector3> points_;
};

void BM_LevelRender(benchmark::State& state) {
  int quality = static_cast<int>(state.range(0));
  benchsupport::GameWindow game;
  QualitySettings::SetQualityLevel(quality);  // the window is made for the level in force, as at a start
  std::string error = game.open();
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& engine = game.engine();
  WindowSession& session = game.session();
  app::LevelChoice choice;
  choice.level = 2;
  if (const char* pick = std::getenv("STUNTCAR_BENCH_LEVEL")) {
    char mode[16] = {0};
    if (std::sscanf(pick, "%15s %d", mode, &choice.level) == 2) app::parseModeName(mode, choice.mode);
  }
  error = app::enterLevel(engine, choice);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  QualitySettings::SetQualityLevel(quality);
  for (int i = 0; i < 30; ++i) session.frame(1.0f / 60);  // the level starts (and picks a sky)
  if (auto* controller = GameObject::FindObjectOfType<GamePlayController>(); controller && !controller->skyBoxes.empty()) {
    const char* sky = std::getenv("STUNTCAR_BENCH_SKY");
    size_t pick = std::min<size_t>(sky ? std::strtoul(sky, nullptr, 10) : 0, controller->skyBoxes.size() - 1);
    RenderSettings::setSkybox(controller->skyBoxes[pick]);  // its light and fog follow in the frames below
  }
  for (int i = 0; i < 30; ++i) session.frame(1.0f / 60);  // shaders, meshes, textures load
  auto* route = GameObject::FindObjectOfType<LevelRoute>();
  if (!route) {
    state.SkipWithError("the level has no route");
    return;
  }
  // The bench camera alone draws the level.
  for (Camera* c : Camera::allCameras()) c->setEnabled(false);
  GameObject* eye = GameObject::Create("BenchCamera");
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 1000;
  RouteFlight flight(*route);
  int frame = 0;
  const int shadowDrawsStart = session.renderer()->shadowMap().staticDraws();
  const char* shots = std::getenv("STUNTCAR_BENCH_SHOTS");
  double cpuStart = benchsupport::processCpuSeconds();
  for (auto _ : state) {
    flight.place(eye->transform(), static_cast<float>(frame) / 60.0f);
    if (shots && frame % 60 == 0)
      session.frame(1.0f / 60, std::string(shots) + "/quality-" + std::to_string(quality) + "-frame-" + std::to_string(frame) + ".png");
    else
      session.frame(1.0f / 60);
    ++frame;
  }
  double cpu = benchsupport::processCpuSeconds() - cpuStart;
  const GLRenderer::Stats& stats = session.renderer()->lastStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["process_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["culled"] = stats.culled;
  state.counters["fogged"] = stats.fogged;
  state.counters["hand_overs"] = stats.handOvers;
  state.counters["casters"] = stats.shadowCasters;
  state.counters["receivers"] = stats.shadowReceivers;
  // The share of frames that drew the static casters' shadows again (the area stepped on).
  state.counters["shadow_redraws"] = static_cast<double>(session.renderer()->shadowMap().staticDraws() - shadowDrawsStart) /
                                     static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
}
// A fixed number of frames, so that every run flies the same stretch of the route (six seconds of
// it, 120 m): left to the library, the count followed the frame rate, and a faster run flew on into
// other scenery, which spread the figures more than most changes move them.
constexpr int kFlightFrames = 360;
BENCHMARK(BM_LevelRender)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("quality")
    ->Iterations(kFlightFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runRenderBenchmarks(argc, argv); }

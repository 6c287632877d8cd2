// Frames per second and CPU time per frame of the gameplay scene with the car's effects at
// their bounds in view, against the same view without them, at the lowest and the default
// quality, 1280x720: career level 2, the camera 7 m behind the player's car, which stands at the
// spawn with its tyre smoke full, both nitro flames burning, the most skid marks it keeps laid
// out behind it, and the finish confetti bursting over it. Needs a display; without one it
// starts itself again under xvfb-run, and it pins itself to two cores (llvmpipe with two render
// threads) unless STUNTCAR_BENCH_ALL_CORES is set.
//   build/bench/bench_effects_render --benchmark_min_time=0.5
// "fps" is frames per second of real time; "process_cpu_ms" the CPU time per frame of every
// thread; "particles" and "draws" what the renderer drew in the last frame.
#include <benchmark/benchmark.h>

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
#include "gameplay/FinishConfetti.h"
#include "gameplay/SkidMarks.h"
#include "gameplay/TyreSmoke.h"
#include "gameplay/_GameController.h"
#include "platform/core/Core.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripMesh.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/WindowSession.h"

namespace {

using namespace engine;

// The car's effects held at their bounds, frame after frame.
class FullEffects {
 public:
  explicit FullEffects(GameObject* car) : car_(car) {
    smoke_ = car->GetComponent<TyreSmoke>()->smoke.get();
    auto* marks = car->GetComponent<SkidMarks>();
    marks->setEnabled(false);  // the marks are laid out here, at the bound
    StripMesh* mesh = marks->strips.get();
    const Vector3 back = -car->transform()->forward(), right = car->transform()->right();
    const Vector3 ground = car->transform()->position() - Vector3(0, 0.55f, 0);
    const int perWheel = marks->maxQuads / 4;
    for (float side : {-0.8f, -0.7f, 0.7f, 0.8f})
      for (int i = 0; i < perWheel; ++i) {
        const Vector3 a = ground + right * side + back * (0.35f * static_cast<float>(i));
        const Vector3 b = a + back * 0.35f;
        const Vector3 w = right * (marks->width / 2);
        mesh->quads.push_back({{a - w, a + w, b + w, b - w}, marks->color});
      }
    for (Transform* flame : car->transform()->Find("NitroFx")->children()) flame->gameObject()->SetActive(true);
    for (GameObject* o : loadedObjects(false))
      if (o->GetComponent<FinishConfetti>()) confetti_ = o->GetComponent<ParticleSystem>();
  }
  void topUp() {
    const Vector3 rear = car_->transform()->position() - car_->transform()->forward() * 1.3f;
    if (smoke_) smoke_->EmitAt(rear, smoke_->maxParticles - smoke_->particleCount());
    if (confetti_ && confetti_->particleCount() < confetti_->maxParticles / 2) {
      confetti_->transform()->setPosition(car_->transform()->position() + Vector3(0, 2.5f, 0));
      confetti_->Play();
    }
  }

 private:
  GameObject* car_;
  ParticleSystem* smoke_ = nullptr;
  ParticleSystem* confetti_ = nullptr;
};

void BM_EffectsRender(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const bool effects = state.range(1) != 0;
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
  error = app::enterLevel(engine, choice);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  QualitySettings::SetQualityLevel(quality);
  for (int i = 0; i < 60; ++i) session.frame(1.0f / 60);  // the level starts; shaders, meshes, textures load
  GameObject* controller = GameObject::FindWithTag("GameController");
  GameObject* car = controller ? controller->GetComponent<_GameController>()->player.get() : nullptr;
  if (!car) {
    state.SkipWithError("no player car");
    return;
  }
  for (Camera* c : Camera::allCameras()) c->setEnabled(false);
  GameObject* eye = GameObject::Create("BenchCamera");
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 1000;
  const Vector3 target = car->transform()->position() + Vector3(0, 1, 0);
  eye->transform()->setPosition(target - car->transform()->forward() * 7.0f + Vector3(0, 1.5f, 0));
  eye->transform()->setRotation(LookRotation(target - eye->transform()->position(), Vec3::up));
  std::unique_ptr<FullEffects> full;
  if (effects) full = std::make_unique<FullEffects>(car);
  double cpuStart = benchsupport::processCpuSeconds();
  for (auto _ : state) {
    if (full) full->topUp();
    session.frame(1.0f / 60);
  }
  double cpu = benchsupport::processCpuSeconds() - cpuStart;
  const GLRenderer::Stats& stats = session.renderer()->lastStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["process_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
  state.counters["particles"] = stats.particles;
  state.counters["draws"] = stats.drawCalls;
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
}
BENCHMARK(BM_EffectsRender)
    ->ArgsProduct({{0, 2}, {0, 1}})
    ->ArgNames({"quality", "effects"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runRenderBenchmarks(argc, argv); }

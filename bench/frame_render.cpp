// Frames per second and CPU time per frame of the windowed renderer: 200 lit, shadowed objects,
// smoke and a UI at 1280x720, at each quality level. Needs a display; without one it starts
// itself again under xvfb-run, and it pins itself to two cores (llvmpipe with two render
// threads) unless STUNTCAR_BENCH_ALL_CORES is set. "fps" is frames per second of real time;
// "CPU" is the main thread's time per frame, "process_cpu_ms" that of every thread (llvmpipe
// rasterises on its own threads).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ProcessCpu.h"
#include "bench/support/RenderBenchMain.h"
#include "platform/core/Core.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/WindowSession.h"

namespace {

using namespace engine;

// Times whole windowed frames of a fixed scene, one quality level per run. The engine is created
// first, buildScene then fills it through the two helpers that make materials and mesh objects,
// and only after that does the window session open on it. Untimed warm-up frames come before the
// clock starts, and the renderer's figures are read while the session is still alive.
std::shared_ptr<Material> paint(float r, float g, float b) {
  auto m = std::make_shared<Material>("paint");
  m->color = Color{r, g, b, 1};
  return m;
}

// The mesh name also names the object. It is created without a parent, so position and angles (in
// degrees) are scene coordinates until a caller parents it.
GameObject* solid(const std::string& mesh, Vector3 position, Vector3 scale, std::shared_ptr<Material> m,
                  Vector3 euler = Vector3(0)) {
  GameObject* go = GameObject::Create(mesh);
  go->transform()->setPosition(position);
  go->transform()->setLocalScale(scale);
  go->transform()->setEulerAngles(euler);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->materials = {std::move(m)};
  return go;
}

// 200 renderers: the ground, a 13 x 15 field of ramps, blocks, pillars and balls, and a car.
void buildScene() {
  auto* settings = GameObject::Create("Lighting")->AddComponent<SceneRenderSettings>();
  settings->fog = true;
  settings->fogDensity = 0.008f;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({50, -35, 0});
  sun->AddComponent<Light>();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  // Behind and to the left of the car, turned 20 degrees right and 16 down. The car at the origin
  // lies about 23 degrees to the right (6 across, 14 ahead), so it is near the middle of the view
  // with the field behind it.
  cam->transform()->setPosition({-6, 6, -14});
  cam->transform()->setEulerAngles({16, 20, 0});
  cam->AddComponent<Camera>();

  solid("plane", {0, 0, 40}, {20, 1, 20}, paint(0.43f, 0.6f, 0.31f));
  const char* meshes[] = {"box", "wedge", "cylinder", "sphere", "quarterpipe", "capsule"};
  int made = 1;
  // The count starts at 1 for the ground and stops at 195, so 194 of the 195 cells are filled and
  // the last one stays empty. With the car's body and four wheels that makes 1 + 194 + 5 = 200; a
  // change to any of these needs the limit adjusted.
  for (int row = 0; row < 15 && made < 195; ++row)
    for (int col = 0; col < 13 && made < 195; ++col, ++made) {
      const char* mesh = meshes[(row * 13 + col) % 6];
      // Heights run from 1 to 4, and the centre is raised by half of that to stand the piece on
      // the ground. Row 2, column 3 gives h = 1 + 5 % 4 = 2, centred at (-18, 1, 22).
      float h = 1.0f + static_cast<float>((row + col) % 4);
      solid(mesh, {(static_cast<float>(col) - 6) * 6, h / 2, static_cast<float>(row) * 7 + 8}, {2.5f, h, 2.5f},
            paint(0.3f + 0.05f * static_cast<float>(col % 10), 0.35f, 0.8f - 0.04f * static_cast<float>(row % 10)),
            {0, static_cast<float>(row * 17 + col * 29), 0});
    }
  GameObject* car = GameObject::Create("Car");
  car->transform()->setPosition({0, 0.75f, 0});
  // Placed before it is parented, so 0.75 is the height in the scene, the same as the car's own,
  // and not an offset from the car.
  solid("box", {0, 0.75f, 0}, {1.9f, 0.6f, 4.2f}, paint(0.84f, 0.15f, 0.17f))->transform()->SetParent(car->transform());
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.35f, 1.35f})
      solid("cylinder", {x, 0.45f, z}, {0.75f, 0.16f, 0.75f}, paint(0.08f, 0.08f, 0.1f), {0, 0, 90})
          ->transform()
          ->SetParent(car->transform());
  GameObject* smoke = GameObject::Create("Smoke");
  smoke->transform()->setPosition({0.5f, 0.5f, -2.2f});
  smoke->AddComponent<ParticleSystem>()->emissionRate = 40;

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* title = GameObject::Create("Title");
  title->transform()->SetParent(canvas->transform());
  auto* rt = title->AddComponent<RectTransform>();
  rt->anchorAt(0.5f, 1);
  rt->sizeDelta = {1200, 140};
  rt->anchoredPosition = {0, -40};
  auto* text = title->AddComponent<Text>();
  text->text = "STUNT CAR";
  text->fontSize = 110;
  text->alignment = TextAnchor::MiddleCenter;
  GameObject* bar = GameObject::Create("Nitro");
  bar->transform()->SetParent(canvas->transform());
  auto* brt = bar->AddComponent<RectTransform>();
  brt->anchorAt(0, 1);
  brt->anchoredPosition = {50, -60};
  brt->sizeDelta = {420, 44};
  auto* image = bar->AddComponent<Image>();
  image->sprite = Sprite::builtIn("rounded");
  image->imageType = Image::Type::Filled;
  image->setFillAmount(0.6f);
}

void BM_FrameRender(benchmark::State& state) {
  // Returning before the timed loop reports this run as an error and lets the remaining ones go
  // on.
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (start it under xvfb-run)");
    return;
  }
  int quality = static_cast<int>(state.range(0));
  Engine engine;
  buildScene();
  // Must come before the session opens, because the window is made for the level in force at that
  // moment.
  QualitySettings::SetQualityLevel(quality);
  WindowOptions options;
  // With vsync or throttling on, the frame rate would show the pacing and not the cost of drawing.
  options.vsync = false;
  options.throttle = false;
  options.audio = false;
  WindowSession session(engine, options);
  std::string error;
  if (!session.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) session.frame(1.0f / 60);  // warm up: shaders, meshes, shadow map
  // Read outside the loop and divided by the iterations below, giving a mean: 6 s of CPU over 300
  // frames is 20 ms each. With several threads busy it can exceed the real time per frame.
  double cpuStart = benchsupport::processCpuSeconds();
  for (auto _ : state) session.frame(1.0f / 60);
  double cpu = benchsupport::processCpuSeconds() - cpuStart;
  const GLRenderer::Stats& stats = session.renderer()->lastStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["process_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
  state.counters["draws"] = stats.drawCalls;
  state.counters["culled"] = stats.culled;
  state.counters["casters"] = stats.shadowCasters;
  // The level is set through a static call and outlives this run's engine, so it is put back for
  // whatever runs next.
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
}
// Real time decides the iteration count and the fps rate; the main thread's CPU time would leave
// out its waits for the rasterising threads.
BENCHMARK(BM_FrameRender)->Arg(0)->Arg(1)->Arg(2)->ArgName("quality")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runRenderBenchmarks(argc, argv); }

// Cost of the engine core's frame: objects with one updating component each, and resuming routines.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"

namespace {

// Two benchmarks step an engine at a fixed 1/60 s: one fills it with objects whose component does
// a tiny update, the other starts many routines on a single component. Both report items per
// second, one item being one object or routine per frame.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner, engine::Component)
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};
ENGINE_REGISTER_COMPONENT(Spinner)

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
  e.step(1.0f / 60);
  for (auto _ : state) e.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never returns, so the number of live routines stays constant while the frames are timed; each
// resumption adds one and suspends until the next frame.
engine::Routine forever(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::nextFrame();
  }
}

void BM_ResumeRoutines(benchmark::State& state) {
  engine::Engine e;
  auto* owner = engine::GameObject::Create("o")->AddComponent<Spinner>();
  int counter = 0;
  for (int i = 0; i < state.range(0); ++i) owner->StartCoroutine(forever(&counter));
  for (auto _ : state) e.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

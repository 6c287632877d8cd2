#include "app/HeadlessLoop.h"

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace app {

int64_t runHeadless(engine::Engine& engine, const LoopLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double frameSeconds = 1.0 / (limits.targetFrameRate > 0 ? limits.targetFrameRate : 60);
  auto last = start;
  auto next = start;
  int64_t frames = 0;
  while (!engine.quitRequested()) {
    if (limits.frames && frames >= *limits.frames) break;
    auto now = Clock::now();
    if (limits.quitAfterSeconds && std::chrono::duration<double>(now - start).count() >= *limits.quitAfterSeconds) break;
    float delta = frames == 0 ? static_cast<float>(frameSeconds) : std::chrono::duration<float>(now - last).count();
    last = now;
    engine.step(delta);
    ++frames;
    // Throttle to the target frame rate; never try to catch up after a long frame.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    now = Clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;
  }
  return frames;
}

}  // namespace app

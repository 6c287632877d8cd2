/*
 * Steps the engine with a fixed delta until a quit request or a limit, testing both before each
 * step, so a limit of 0 runs no frame.
 */
#include "app/HeadlessLoop.h"

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace app {

int64_t runHeadless(engine::Engine& engine, const LoopLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double frameSeconds = 1.0 / (limits.targetFrameRate > 0 ? limits.targetFrameRate : 60);
  auto next = start;
  int64_t frames = 0;
  while (!engine.quitRequested()) {
    if (limits.frames && frames >= *limits.frames) break;
    if (limits.quitAfterSeconds &&
        std::chrono::duration<double>(Clock::now() - start).count() >= *limits.quitAfterSeconds)
      break;
    engine.step(static_cast<float>(frameSeconds));
    ++frames;
    if (limits.fast) continue;
    // Keep to the target frame rate; never try to catch up after a long frame.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    // At 60 frames a second, a first step of 5 ms is followed by about 11.7 ms of sleep; one of 30
    // ms resets next to now.
    const auto now = Clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;
  }
  return frames;
}

}  // namespace app

#pragma once
// Runs the engine without a window: frames at the target frame rate in real time, until the
// game quits, a frame count is reached or a real-time limit passes.
#include <cstdint>
#include <optional>

namespace engine {
class Engine;
}

namespace app {

struct LoopLimits {
  std::optional<int64_t> frames;
  std::optional<double> quitAfterSeconds;
  int targetFrameRate = 60;
};

/// Returns the number of frames run.
int64_t runHeadless(engine::Engine& engine, const LoopLimits& limits);

}  // namespace app

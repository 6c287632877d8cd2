#pragma once
// Runs the engine without a window, every frame with the same delta (1 / the target frame
// rate), until the game quits, a frame count is reached or a real-time limit passes. In real
// time the loop sleeps to keep that pace (a slow machine slows the game down rather than
// stretching frames); `fast` runs the frames back to back. Both play the same frames, so a
// fast run and a real-time run with the same seed and inputs end in the same state.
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
  bool fast = false;
};

/// Returns the number of frames run.
int64_t runHeadless(engine::Engine& engine, const LoopLimits& limits);

}  // namespace app

#pragma once
// Keeps the main loop to a target frame rate by sleeping out what is left of each frame.
// Needed even with vsync: some drivers (Xvfb among them) offer none.
#include <chrono>

namespace engine {

class FrameThrottle {
 public:
  /// Sleeps until the next frame is due at `fps` frames per second (no wait for fps <= 0).
  void wait(int fps);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine

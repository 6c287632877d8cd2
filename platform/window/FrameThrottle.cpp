#include "platform/window/FrameThrottle.h"

#include <algorithm>
#include <thread>

namespace engine {

void FrameThrottle::wait(int fps) {
  if (fps <= 0) {
    started_ = false;
    return;
  }
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    next_ = now + period;
    return;
  }
  if (next_ > now) std::this_thread::sleep_until(next_);
  // A frame that ran long moves the schedule on rather than rushing the frames after it.
  next_ = std::max(next_ + period, Clock::now() - period);
}

}  // namespace engine

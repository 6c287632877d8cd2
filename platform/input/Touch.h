#pragma once
// One finger on the screen as seen in the current frame. Positions are screen pixels with the
// origin at the top left and y growing downwards, as the UI uses them.
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

enum class TouchPhase : int32_t {
  Began = 0,       // the finger touched down this frame
  Moved = 1,       // it moved since the last frame
  Stationary = 2,  // it rests where it was in the last frame
  Ended = 3,       // it was lifted this frame; gone in the next frame
  Canceled = 4,    // the system took it away (focus lost, too many fingers); gone next frame
};

struct Touch {
  static constexpr int kMouseFinger = -1;  // the finger id of the mouse standing in for a touch

  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // movement since the last frame, pixels (zero in Began)
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine

/*
 * Schedules events on absolute frame numbers, counted from the cursor frame_; at, wait and drag
 * move it, event and holdKey leave it alone.
 */
#include "platform/input/InputScript.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace engine {

InputScript::InputScript(Input& input) : input_(input), frame_(Time::frameCount() + 1) {}

InputScript& InputScript::at(uint64_t frame) {
  frame_ = frame;
  return *this;
}

InputScript& InputScript::wait(uint64_t frames) {
  frame_ += frames;
  return *this;
}

InputScript& InputScript::event(const InputEvent& e) {
  input_.queueAt(frame_, e);
  return *this;
}

InputScript& InputScript::holdKey(KeyCode key, uint64_t frames) {
  input_.queueAt(frame_, InputEvent::keyDown(key));
  input_.queueAt(frame_ + frames, InputEvent::keyUp(key));
  return *this;
}

InputScript& InputScript::drag(int finger, Vector2 from, Vector2 to, uint64_t frames) {
  input_.queueAt(frame_, InputEvent::touchBegin(finger, from));
  for (uint64_t i = 1; i <= frames; ++i) {
    // With 0 frames the loop is skipped, so this never divides by zero.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    input_.queueAt(frame_ + i, InputEvent::touchMove(finger, from + (to - from) * t));
  }
  input_.queueAt(frame_ + frames + 1, InputEvent::touchEnd(finger, to));
  // From frame 10 with 4 frames: down at 10, moves at 11 to 14, lift at 15, cursor at 16.
  frame_ += frames + 2;
  return *this;
}

}  // namespace engine

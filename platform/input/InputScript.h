#pragma once
// Scripted input for tests and bots: events placed on frame numbers (Time::frameCount; the
// frame that engine.step() runs next is frameCount() + 1). Each call adds its events at the
// script's current frame, which at() and wait() move.
//
//   InputScript(input).at(3).keyDown(KeyCode::F).wait(10).keyUp(KeyCode::F);
#include <cstdint>

#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace engine {

class Input;

class InputScript {
 public:
  /// A script on `input`, starting at the next frame to run.
  explicit InputScript(Input& input);

  uint64_t frame() const { return frame_; }
  /// Events added from now on are for this frame.
  InputScript& at(uint64_t frame);
  /// Moves the script `frames` frames on.
  InputScript& wait(uint64_t frames);

  InputScript& event(const InputEvent& e);
  InputScript& keyDown(KeyCode key) { return event(InputEvent::keyDown(key)); }
  InputScript& keyUp(KeyCode key) { return event(InputEvent::keyUp(key)); }
  /// Down at the current frame, up `frames` frames later; the script stays at the current frame.
  InputScript& holdKey(KeyCode key, uint64_t frames);
  InputScript& touchBegin(int finger, Vector2 p) { return event(InputEvent::touchBegin(finger, p)); }
  InputScript& touchMove(int finger, Vector2 p) { return event(InputEvent::touchMove(finger, p)); }
  InputScript& touchEnd(int finger, Vector2 p) { return event(InputEvent::touchEnd(finger, p)); }
  /// A finger that comes down at `from`, moves in a straight line to `to` over `frames`
  /// frames (one move per frame) and lifts in the frame after; the script moves past the lift.
  InputScript& drag(int finger, Vector2 from, Vector2 to, uint64_t frames);
  InputScript& mouseDown(int button, Vector2 p) { return event(InputEvent::mouseDown(button, p)); }
  InputScript& mouseUp(int button, Vector2 p) { return event(InputEvent::mouseUp(button, p)); }
  InputScript& mouseMove(Vector2 p) { return event(InputEvent::mouseMove(p)); }
  InputScript& padConnect(int pad, const char* name = "Test pad") { return event(InputEvent::gamepadConnected(pad, name)); }
  InputScript& padDisconnect(int pad) { return event(InputEvent::gamepadDisconnected(pad)); }
  InputScript& padButton(int pad, GamepadButton b, bool down) { return event(InputEvent::gamepadButton(pad, b, down)); }
  InputScript& padAxis(int pad, GamepadAxis a, float v) { return event(InputEvent::gamepadAxis(pad, a, v)); }
  InputScript& padSensor(int pad, GamepadSensor s, Vector3 r) { return event(InputEvent::gamepadSensor(pad, s, r)); }

 private:
  Input& input_;
  uint64_t frame_;
};

}  // namespace engine

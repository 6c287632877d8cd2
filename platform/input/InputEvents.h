#pragma once
// The feed through which a window back end reports device events to the running engine's
// input. Each call queues one event; all of them take effect at the start of the next frame in
// the order they were made. The back end passes SDL's game-controller button and axis numbers
// as they are, stick and trigger values scaled to [-1, 1] and [0, 1], sensor readings in SI
// units, and positions in window pixels (origin top left). Key repeats should not be passed
// (a repeated down of a held key is ignored anyway), nor the mouse events SDL makes up from
// touches (they would count the finger twice).
#include <string>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace engine {

class InputEvents {
 public:
  static void keyDown(KeyCode key);
  static void keyUp(KeyCode key);
  /// button: 0 left, 1 right, 2 middle.
  static void mouseButton(int button, bool down, Vector2 position);
  static void mouseMove(Vector2 position);
  static void touchBegin(int finger, Vector2 position);
  static void touchMove(int finger, Vector2 position);
  static void touchEnd(int finger, Vector2 position);
  static void touchCancel(int finger);
  static void gamepadConnected(int pad, const std::string& name);
  static void gamepadDisconnected(int pad);
  static void gamepadButton(int pad, GamepadButton button, bool down);
  static void gamepadAxis(int pad, GamepadAxis axis, float value);
  static void gamepadSensor(int pad, GamepadSensor sensor, Vector3 reading);
  /// The window lost or regained the keyboard focus: held input is let go, and the
  /// application is paused and resumed (Input::pauseOnFocusLoss).
  static void focusLost();
  static void focusGained();
  /// The user closed the window: the application quits after the frame.
  static void quit();
};

}  // namespace engine

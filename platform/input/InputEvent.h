#pragma once
// One thing that happened at a device, as the window back end (or a test script) reports it.
// Events are queued and take effect at the start of the next frame, in the order they came.
#include <cstdint>
#include <string>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    KeyDown, KeyUp,
    MouseDown, MouseUp, MouseMove,
    TouchBegin, TouchMove, TouchEnd, TouchCancel,
    GamepadConnected, GamepadDisconnected, GamepadButtonDown, GamepadButtonUp, GamepadAxisMotion,
    GamepadSensorReading,
    FocusLost, FocusGained, Quit,
  };

  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;
  int index = 0;           // mouse button (0 left, 1 right, 2 middle), finger id or pad id
  Vector2 position{0, 0};  // screen pixels, origin top left
  int part = 0;            // GamepadButton, GamepadAxis or GamepadSensor
  float value = 0;         // axis value
  Vector3 reading{0, 0, 0};
  std::string name;        // pad name

  static InputEvent keyDown(KeyCode k) { return make(Kind::KeyDown, k); }
  static InputEvent keyUp(KeyCode k) { return make(Kind::KeyUp, k); }
  static InputEvent mouseDown(int button, Vector2 p) { return pointer(Kind::MouseDown, button, p); }
  static InputEvent mouseUp(int button, Vector2 p) { return pointer(Kind::MouseUp, button, p); }
  static InputEvent mouseMove(Vector2 p) { return pointer(Kind::MouseMove, 0, p); }
  static InputEvent touchBegin(int finger, Vector2 p) { return pointer(Kind::TouchBegin, finger, p); }
  static InputEvent touchMove(int finger, Vector2 p) { return pointer(Kind::TouchMove, finger, p); }
  static InputEvent touchEnd(int finger, Vector2 p) { return pointer(Kind::TouchEnd, finger, p); }
  static InputEvent touchCancel(int finger) { return pointer(Kind::TouchCancel, finger, {0, 0}); }
  static InputEvent gamepadConnected(int pad, std::string padName) {
    InputEvent e = pad_(Kind::GamepadConnected, pad, 0);
    e.name = std::move(padName);
    return e;
  }
  static InputEvent gamepadDisconnected(int pad) { return pad_(Kind::GamepadDisconnected, pad, 0); }
  static InputEvent gamepadButton(int pad, GamepadButton b, bool down) {
    return pad_(down ? Kind::GamepadButtonDown : Kind::GamepadButtonUp, pad, static_cast<int>(b));
  }
  static InputEvent gamepadAxis(int pad, GamepadAxis a, float v) {
    InputEvent e = pad_(Kind::GamepadAxisMotion, pad, static_cast<int>(a));
    e.value = v;
    return e;
  }
  static InputEvent gamepadSensor(int pad, GamepadSensor s, Vector3 r) {
    InputEvent e = pad_(Kind::GamepadSensorReading, pad, static_cast<int>(s));
    e.reading = r;
    return e;
  }
  static InputEvent focusLost() { return make(Kind::FocusLost, KeyCode::None); }
  static InputEvent focusGained() { return make(Kind::FocusGained, KeyCode::None); }
  static InputEvent quit() { return make(Kind::Quit, KeyCode::None); }

 private:
  static InputEvent make(Kind k, KeyCode key) {
    InputEvent e;
    e.kind = k;
    e.key = key;
    return e;
  }
  static InputEvent pointer(Kind k, int index, Vector2 p) {
    InputEvent e = make(k, KeyCode::None);
    e.index = index;
    e.position = p;
    return e;
  }
  static InputEvent pad_(Kind k, int pad, int part) {
    InputEvent e = make(k, KeyCode::None);
    e.index = pad;
    e.part = part;
    return e;
  }
};

}  // namespace engine

#pragma once
// A named virtual axis ("Horizontal", "Vertical"): a pair of keys (and a second pair), a pad
// stick axis and a component of the on-screen stick, read as one value from -1 to 1. Keys give
// a value that ramps towards its target (sensitivity) and falls back to 0 when let go (gravity);
// stick values are taken as they are beyond the dead zone. The source furthest from 0 wins.
#include <string>

#include "platform/input/KeyCode.h"

namespace engine {

struct InputAxis {
  std::string name;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  int gamepadAxis = -1;         // a GamepadAxis, or -1 for none
  bool invertGamepad = false;   // pad sticks report y down; "Vertical" wants forward positive
  int onScreenStick = -1;       // 0: the on-screen stick's x, 1: its y, -1: none
  float sensitivity = 3.0f;     // per second, keys move the value towards -1 or 1
  float gravity = 3.0f;         // per second, the value falls back to 0 when no key is held
  float dead = 0.19f;           // pad values closer to 0 than this read as 0
  bool snap = true;             // the opposite key jumps the value through 0 at once

  // Working state: the smoothed key value.
  float keyValue = 0;

  /// "Horizontal": A/D and the left and right arrows, the left stick's x, the on-screen stick's x.
  static InputAxis horizontal();
  /// "Vertical": S/W and the down and up arrows, the left stick's y (up positive), the
  /// on-screen stick's y.
  static InputAxis vertical();

  /// The raw key direction: -1, 0 or 1 from the keys held.
  template <class KeyHeld>
  int keyDirection(KeyHeld held) const {
    int d = 0;
    if (held(positive) || held(altPositive)) d += 1;
    if (held(negative) || held(altNegative)) d -= 1;
    return d;
  }
  /// Moves the smoothed key value one frame of `dt` seconds towards `direction`.
  void smooth(int direction, float dt);
  /// A pad value with the dead zone applied (and rescaled so the range still reaches 1).
  float applyDeadZone(float v) const;
};

}  // namespace engine

#pragma once
// A game controller as SDL's game-controller mapping presents it: buttons and axes of the
// standard layout (numbered as SDL numbers them, so the window back end passes them through
// unchanged) and, on pads that have them, motion sensors.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

enum class GamepadButton : int32_t {
  A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
};
inline constexpr int kGamepadButtonCount = 21;

/// Sticks run from -1 to 1 (x right, y down, as SDL reports them); triggers from 0 to 1.
enum class GamepadAxis : int32_t { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kGamepadAxisCount = 6;

enum class GamepadSensor : int32_t {
  Accelerometer = 0,  // metres per second squared, gravity included (a pad at rest reads +9.81 up)
  Gyroscope = 1,      // radians per second
};

struct Gamepad {
  int id = 0;  // the back end's instance id; stays unique for the run
  std::string name;
  std::array<bool, kGamepadButtonCount> buttons{};
  std::array<float, kGamepadAxisCount> axes{};
  bool hasAccelerometer = false;  // set by the first accelerometer reading
  Vector3 accelerometer{0, 0, 0};
  bool hasGyroscope = false;
  Vector3 gyroscope{0, 0, 0};

  bool button(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
  float axis(GamepadAxis a) const { return axes[static_cast<size_t>(a)]; }
};

/// Which key each pad button stands in for. A held button holds its key, with the same
/// down and up edges a keyboard would give.
struct GamepadBindings {
  struct Binding {
    GamepadButton button;
    KeyCode key;
  };
  std::vector<Binding> buttons;

  /// A: Space (handbrake, and presses the focused menu button), X: LeftShift (nitro), Y: F
  /// (get in and out), B, Start and Back: Escape (back and pause), the d-pad: the arrow keys
  /// (steering, and moving the menu focus).
  static GamepadBindings defaults();
};

template <>
struct EnumValues<GamepadButton> : EnumValueList<GamepadButton::A, GamepadButton::B, GamepadButton::X, GamepadButton::Y, GamepadButton::Back, GamepadButton::Guide, GamepadButton::Start, GamepadButton::LeftStick, GamepadButton::RightStick, GamepadButton::LeftShoulder, GamepadButton::RightShoulder, GamepadButton::DPadUp, GamepadButton::DPadDown, GamepadButton::DPadLeft, GamepadButton::DPadRight, GamepadButton::Misc1, GamepadButton::Paddle1, GamepadButton::Paddle2, GamepadButton::Paddle3, GamepadButton::Paddle4, GamepadButton::Touchpad> {};
template <>
struct EnumValues<GamepadAxis> : EnumValueList<GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY, GamepadAxis::TriggerLeft, GamepadAxis::TriggerRight> {};
template <>
struct EnumValues<GamepadSensor> : EnumValueList<GamepadSensor::Accelerometer, GamepadSensor::Gyroscope> {};

}  // namespace engine

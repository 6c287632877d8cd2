/*
 * Builds the default button-to-key pairs; B, Start and Back all give Escape, so one key can be
 * held by several buttons at once, which Input handles by counting holds.
 */
#include "platform/input/Gamepad.h"

namespace engine {

GamepadBindings GamepadBindings::defaults() {
  GamepadBindings b;
  b.buttons = {
      {GamepadButton::A, KeyCode::Space},
      {GamepadButton::X, KeyCode::LeftShift},
      {GamepadButton::Y, KeyCode::F},
      {GamepadButton::B, KeyCode::Escape},
      {GamepadButton::Start, KeyCode::Escape},
      {GamepadButton::Back, KeyCode::Escape},
      {GamepadButton::DPadUp, KeyCode::UpArrow},
      {GamepadButton::DPadDown, KeyCode::DownArrow},
      {GamepadButton::DPadLeft, KeyCode::LeftArrow},
      {GamepadButton::DPadRight, KeyCode::RightArrow},
  };
  return b;
}

}  // namespace engine

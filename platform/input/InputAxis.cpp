/*
 * Sets up the two walking axes and does the per-axis arithmetic: smooth ramps the stored keyValue
 * from frame to frame, while applyDeadZone keeps no state.
 */
#include "platform/input/InputAxis.h"

#include <cmath>

#include "platform/math/Math.h"

namespace engine {

InputAxis InputAxis::horizontal() {
  InputAxis a;
  a.name = "Horizontal";
  a.negative = KeyCode::LeftArrow;
  a.positive = KeyCode::RightArrow;
  a.altNegative = KeyCode::A;
  a.altPositive = KeyCode::D;
  a.gamepadAxis = 0;  // GamepadAxis::LeftX
  a.onScreenStick = 0;
  return a;
}

InputAxis InputAxis::vertical() {
  InputAxis a;
  a.name = "Vertical";
  a.negative = KeyCode::DownArrow;
  a.positive = KeyCode::UpArrow;
  a.altNegative = KeyCode::S;
  a.altPositive = KeyCode::W;
  a.gamepadAxis = 1;  // GamepadAxis::LeftY
  a.invertGamepad = true;
  a.onScreenStick = 1;
  return a;
}

void InputAxis::smooth(int direction, float dt) {
  if (direction == 0) {
    keyValue = Mathf::MoveTowards(keyValue, 0.0f, gravity * dt);
    return;
  }
  float target = static_cast<float>(direction);
  // A reversal starts from 0: at 0.6 with direction -1, sensitivity 3 and dt 0.1 the result is
  // -0.3, where plain ramping would give 0.3.
  if (snap && keyValue * target < 0) keyValue = 0;
  keyValue = Mathf::MoveTowards(keyValue, target, sensitivity * dt);
}

float InputAxis::applyDeadZone(float v) const {
  float m = std::fabs(v);
  if (m <= dead) return 0;
  // Rescaling avoids a jump at the edge: with dead 0.19, an input of 0.595 gives 0.5.
  float scaled = Mathf::Clamp((m - dead) / (1.0f - dead), 0.0f, 1.0f);
  return v < 0 ? -scaled : scaled;
}

}  // namespace engine

/*
 * Merges the keys and pad buttons, on-screen controls, pad axes and tilt into one DrivingCommand
 * per step. Throttle and brake take the largest value, while steering takes the value furthest
 * from centre, whatever its sign. Only digital steering carries over between updates, in
 * digitalSteer_, so update() needs the real step length and reset() clears the ramp.
 */
#include "platform/input/DrivingInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace engine {

namespace {

float strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Rescales what lies past the dead zone so steering starts from 0 instead of jumping: with dead
// 0.19, -0.595 gives -(0.405 / 0.81) = -0.5.
float beyondDead(float v, float dead) {
  float m = std::fabs(v);
  if (m <= dead) return 0;
  float scaled = std::min(1.0f, (m - dead) / (1.0f - dead));
  return v < 0 ? -scaled : scaled;
}

}  // namespace

const DrivingCommand& DrivingInput::update(float dt) {
  Input& in = Input::get();
  TouchControls& on = in.controls();
  const ControlBindings& bound = in.controlBindings();
  auto held = [&bound](ControlAction a) { return bound.held(a); };

  DrivingCommand c;
  c.throttle = (held(ControlAction::Drive) || on.held(TouchControl::Accelerate)) ? 1.0f : 0.0f;
  c.brake = (held(ControlAction::Brake) || on.held(TouchControl::Brake)) ? 1.0f : 0.0f;
  float padSteer = 0;
  for (const Gamepad& pad : in.gamepads()) {
    c.throttle = std::max(c.throttle, pad.axis(GamepadAxis::TriggerRight));
    c.brake = std::max(c.brake, pad.axis(GamepadAxis::TriggerLeft));
    padSteer = strongest(padSteer, beyondDead(pad.axis(GamepadAxis::LeftX), stickDead));
  }

  int digital = 0;
  if (held(ControlAction::SteerRight) || on.held(TouchControl::SteerRight)) digital += 1;
  if (held(ControlAction::SteerLeft) || on.held(TouchControl::SteerLeft)) digital -= 1;
  // Reversing the wheel passes through the centre at once rather than crawling back.
  if (digital != 0 && digitalSteer_ * static_cast<float>(digital) < 0) digitalSteer_ = 0;
  // At the default speed of 3 and a dt of 1/60 this moves 0.05 a step, so full lock takes 20
  // steps.
  digitalSteer_ = Mathf::MoveTowards(digitalSteer_, static_cast<float>(digital), steerSpeed * dt);

  float steer = strongest(digitalSteer_, padSteer);
  if (steeringMode == SteeringMode::Tilt) {
    float tilt = beyondDead(Input::acceleration().x, tiltDead) * tiltSensitivity;
    steer = strongest(steer, std::clamp(tilt, -1.0f, 1.0f));
  }
  c.steer = std::clamp(steer, -1.0f, 1.0f);
  c.handbrake = held(ControlAction::Handbrake) || on.held(TouchControl::Handbrake);
  c.nitro = held(ControlAction::Nitro) || on.held(TouchControl::Nitro);
  command_ = c;
  return command_;
}

void DrivingInput::reset() {
  command_ = {};
  digitalSteer_ = 0;
}

}  // namespace engine

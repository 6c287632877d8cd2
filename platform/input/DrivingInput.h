#pragma once
// The player's driving commands for a car, gathered from every input at once: the keys and pad
// buttons bound to the driving actions (by default W/S or the up and down arrows, A/D or the left
// and right arrows, Space handbrake, Left Shift nitro; see ControlBindings),
// a gamepad (right trigger throttle, left trigger brake, left stick steering; its buttons stand
// in for the keys), the on-screen controls, and, in tilt steering, the device's tilt. For each
// command the strongest source wins. Digital steering (keys, buttons) ramps towards full lock
// and back, so a tap does not jerk the wheel.
#include <cstdint>

#include "platform/core/EnumValues.h"

namespace engine {

/// How the on-screen controls steer: left and right buttons, or tilting the device.
enum class SteeringMode : int32_t { Buttons = 0, Tilt = 1 };

struct DrivingCommand {
  float throttle = 0;  // 0 to 1
  float brake = 0;     // 0 to 1
  float steer = 0;     // -1 full left to 1 full right
  bool handbrake = false;
  bool nitro = false;  // held
};

class DrivingInput {
 public:
  SteeringMode steeringMode = SteeringMode::Buttons;
  float steerSpeed = 3.0f;       // per second, digital steering moves towards full lock and back
  float tiltSensitivity = 2.0f;  // steer per g of sideways tilt: about half a g (30 degrees) is full lock
  float tiltDead = 0.05f;        // sideways tilt below this (in g) does not steer
  float stickDead = 0.19f;       // pad stick values below this do not steer

  /// Reads the input of the running engine for a step of `dt` seconds and returns the commands.
  const DrivingCommand& update(float dt);
  /// The commands of the last update.
  const DrivingCommand& command() const { return command_; }
  float throttle() const { return command_.throttle; }
  float brake() const { return command_.brake; }
  float steer() const { return command_.steer; }
  bool handbrake() const { return command_.handbrake; }
  bool nitro() const { return command_.nitro; }

  /// Forgets the ramped steering and the last commands (a new car, a respawn).
  void reset();

 private:
  DrivingCommand command_;
  float digitalSteer_ = 0;
};

template <>
struct EnumValues<SteeringMode> : EnumValueList<SteeringMode::Buttons, SteeringMode::Tilt> {};

}  // namespace engine

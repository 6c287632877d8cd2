#pragma once
// The player's input as a car's input source: before every physics step it reads the driving
// commands (keys, gamepad, on-screen controls, and the tilt when the car steers by tilt) for
// the car it drives. Install it with car->setInputSource(std::make_shared<PlayerCarInput>()).
#include "platform/input/DrivingInput.h"
#include "platform/vehicle/CarInputSource.h"

namespace engine {

class PlayerCarInput final : public CarInputSource {
 public:
  /// The commands for the coming step; the steering mode follows the car's mobileSteering.
  CarInput readCarInput(const CarController& car, float dt) override;

  /// The commands read for the last step, nitro included (the car itself does not use it).
  const DrivingCommand& command() const { return driving_.command(); }
  DrivingInput& driving() { return driving_; }

 private:
  DrivingInput driving_;
};

}  // namespace engine

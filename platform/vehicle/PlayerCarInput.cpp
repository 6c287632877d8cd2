/*
 * Hands the car's steering mode to the driving input, advances it one step and repacks the
 * command, turning the handbrake switch into 0 or 1.
 */
#include "platform/vehicle/PlayerCarInput.h"

#include "platform/vehicle/CarController.h"

namespace engine {

CarInput PlayerCarInput::readCarInput(const CarController& car, float dt) {
  driving_.steeringMode = car.mobileSteering;
  const DrivingCommand& c = driving_.update(dt);
  CarInput out;
  out.throttle = c.throttle;
  out.brake = c.brake;
  out.steer = c.steer;
  out.handbrake = c.handbrake ? 1.0f : 0.0f;
  return out;
}

}  // namespace engine

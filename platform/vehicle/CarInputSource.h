#pragma once
// Where a car's driving commands come from when something other than game code sets them:
// the player's input layer implements this and is handed to CarController::setInputSource.
namespace engine {

class CarController;

struct CarInput {
  float throttle = 0;   // 0 to 1
  float brake = 0;      // 0 to 1; also reverses from a standstill
  float steer = 0;      // -1 full left to 1 full right
  float handbrake = 0;  // 0 to 1
};

class CarInputSource {
 public:
  virtual ~CarInputSource() = default;
  /// The commands for the coming physics step of `dt` seconds.
  virtual CarInput readCarInput(const CarController& car, float dt) = 0;
};

}  // namespace engine

/*
 * Sends one gamepad tilt and two held keys through the input queue, then reads the same source
 * twice. Only the car's steering mode changes between the reads, so a change in steer can come
 * from nothing else.
 */
#include <cmath>
#include <memory>

#include "support/InputFixture.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PlayerCarInput.h"

using namespace testsupport;

using namespace engine;

namespace {

using PlayerCarInputs = InputFixture;

TEST_F(PlayerCarInputs, TheCarsSteeringModeDecidesWhetherTiltSteers) {
  LogCapture quiet;  // a car without wheels complains; only its steering mode is used here
  auto* car = GameObject::Create("Car")->AddComponent<CarController>();
  PlayerCarInput source;
  const float g = 9.80665f, roll = 30 * Mathf::Deg2Rad;
  input.queue(InputEvent::gamepadConnected(1, "Motion pad"));
  input.queue(InputEvent::gamepadSensor(1, GamepadSensor::Accelerometer, {-g * std::sin(roll), g * std::cos(roll), 0}));
  input.queue(InputEvent::keyDown(KeyCode::W));
  input.queue(InputEvent::keyDown(KeyCode::Space));
  step();

  car->mobileSteering = SteeringMode::Buttons;
  CarInput in = source.readCarInput(*car, kFrame);
  EXPECT_FLOAT_EQ(in.throttle, 1);
  EXPECT_FLOAT_EQ(in.handbrake, 1);
  EXPECT_FLOAT_EQ(in.steer, 0);

  car->mobileSteering = SteeringMode::Tilt;
  in = source.readCarInput(*car, kFrame);
  // A roll of 30 degrees puts 0.5 g on the x axis: (0.5 - 0.05) / 0.95 is 0.474, doubled 0.947,
  // still short of full steer.
  EXPECT_NEAR(in.steer, (0.5f - 0.05f) / 0.95f * 2, 1e-4);
  EXPECT_FALSE(source.command().nitro);
}

}  // namespace

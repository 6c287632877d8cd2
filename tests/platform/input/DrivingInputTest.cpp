/*
 * Runs a DrivingInput frame by frame and checks the throttle, brake, steering, handbrake and nitro
 * it works out from keys, a pad, on-screen buttons and tilt. The tests queue events or press
 * controls on the fixture's input, then call frame(), which steps the engine before updating the
 * driving, because queued events take effect in the step. Steering from keys builds up over
 * frames, so those tests count frames, while stick, triggers and tilt act in a single one.
 */
#include <cmath>

#include "support/InputFixture.h"
#include "platform/input/DrivingInput.h"

using namespace testsupport;

using namespace engine;

namespace {

class DrivingInputs : public InputFixture {
 protected:
  const DrivingCommand& frame() {
    step();
    return driving.update(kFrame);
  }
  DrivingInput driving;
};

TEST_F(DrivingInputs, KeysGiveFullThrottleBrakeAndRampedSteering) {
  input.queue(InputEvent::keyDown(KeyCode::W));
  input.queue(InputEvent::keyDown(KeyCode::D));
  input.queue(InputEvent::keyDown(KeyCode::Space));
  DrivingCommand c = frame();
  EXPECT_FLOAT_EQ(c.throttle, 1);
  EXPECT_FLOAT_EQ(c.brake, 0);
  EXPECT_NEAR(c.steer, 3.0f / 60, 1e-5) << "steering ramps at 3 per second";
  EXPECT_TRUE(c.handbrake);
  // At 0.05 a frame, 20 frames reach full lock. The 31 frames run so far would give 1.55, so this
  // also shows the clamp at 1.
  for (int i = 0; i < 30; ++i) c = frame();
  EXPECT_FLOAT_EQ(c.steer, 1);
  // Turning the other way goes through the centre at once.
  input.queue(InputEvent::keyUp(KeyCode::D));
  input.queue(InputEvent::keyDown(KeyCode::LeftArrow));
  input.queue(InputEvent::keyUp(KeyCode::W));
  input.queue(InputEvent::keyDown(KeyCode::S));
  input.queue(InputEvent::keyDown(KeyCode::LeftShift));
  c = frame();
  EXPECT_NEAR(c.steer, -3.0f / 60, 1e-5);
  EXPECT_FLOAT_EQ(c.throttle, 0);
  EXPECT_FLOAT_EQ(c.brake, 1);
  EXPECT_TRUE(c.nitro);
  // Let go: the wheel returns to the centre at the same rate.
  input.queue(InputEvent::keyUp(KeyCode::LeftArrow));
  // One frame is enough to go from -0.05 back to 0. The other nine show that the wheel stops there
  // and does not swing past.
  for (int i = 0; i < 10; ++i) c = frame();
  EXPECT_FLOAT_EQ(c.steer, 0);
}

TEST_F(DrivingInputs, APadGivesAnalogueThrottleBrakeAndSteering) {
  input.queue(InputEvent::gamepadConnected(1, "Pad"));
  input.queue(InputEvent::gamepadAxis(1, GamepadAxis::TriggerRight, 0.6f));
  input.queue(InputEvent::gamepadAxis(1, GamepadAxis::TriggerLeft, 0.25f));
  // The value fits a dead zone of 0.19 with the rest stretched to the full range: (0.595 - 0.19) /
  // 0.81 = 0.5. The triggers are not stretched, so 0.6 and 0.25 come through as they are.
  input.queue(InputEvent::gamepadAxis(1, GamepadAxis::LeftX, -0.595f));
  input.queue(InputEvent::gamepadButton(1, GamepadButton::X, true));
  DrivingCommand c = frame();
  EXPECT_FLOAT_EQ(c.throttle, 0.6f);
  EXPECT_FLOAT_EQ(c.brake, 0.25f);
  EXPECT_NEAR(c.steer, -0.5f, 1e-4) << "the stick steers at once, past its dead zone";
  EXPECT_TRUE(c.nitro) << "X stands in for Left Shift";
  // A held key beats a lighter trigger.
  input.queue(InputEvent::keyDown(KeyCode::UpArrow));
  EXPECT_FLOAT_EQ(frame().throttle, 1);
}

TEST_F(DrivingInputs, OnScreenButtonsDrive) {
  TouchControls& on = input.controls();
  on.press(TouchControl::Accelerate);
  on.press(TouchControl::SteerRight);
  on.press(TouchControl::Handbrake);
  on.press(TouchControl::Nitro);
  DrivingCommand c = frame();
  EXPECT_FLOAT_EQ(c.throttle, 1);
  EXPECT_GT(c.steer, 0);
  EXPECT_TRUE(c.handbrake);
  EXPECT_TRUE(c.nitro);
  // Without this Accelerate would still be held next to Brake, and the throttle would not read 0.
  on.releaseAll();
  on.press(TouchControl::Brake);
  c = frame();
  EXPECT_FLOAT_EQ(c.brake, 1);
  EXPECT_FLOAT_EQ(c.throttle, 0);
  EXPECT_FALSE(c.nitro);
}

TEST_F(DrivingInputs, TiltSteersOnlyInTiltMode) {
  const float g = 9.80665f;
  input.queue(InputEvent::gamepadConnected(1, "Motion pad"));
  auto roll = [&](float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    // An accelerometer at rest reads the push against gravity, so a roll to the right gives a
    // negative x. At 15 degrees that is about x = -2.54 and y = 9.47.
    input.queue(InputEvent::gamepadSensor(1, GamepadSensor::Accelerometer, {-g * std::sin(r), g * std::cos(r), 0}));
  };
  roll(15);
  EXPECT_FLOAT_EQ(frame().steer, 0) << "buttons mode ignores the tilt";
  driving.steeringMode = SteeringMode::Tilt;
  // sin 15 is about 0.2588. Less the dead zone of 0.05 and divided by 0.95 it is 0.2198, and
  // doubled it steers about 0.44.
  float expected15 = (std::sin(15 * Mathf::Deg2Rad) - 0.05f) / 0.95f * 2;
  EXPECT_NEAR(frame().steer, expected15, 1e-4);
  // The same sum gives about -1.72 here, well past full lock.
  roll(-60);
  EXPECT_FLOAT_EQ(frame().steer, -1) << "clamped at full lock";
  // sin 2 is about 0.035, which is less than 0.05.
  roll(2);
  EXPECT_FLOAT_EQ(frame().steer, 0) << "inside the tilt dead zone";
}

TEST_F(DrivingInputs, WithoutAMotionSensorTiltModeSteersFromTheKeys) {
  driving.steeringMode = SteeringMode::Tilt;
  input.queue(InputEvent::keyDown(KeyCode::A));
  DrivingCommand c;
  for (int i = 0; i < 60; ++i) c = frame();
  EXPECT_FLOAT_EQ(c.steer, -1);
  // A is still down, but reset() centres the wheel at once, without waiting for another frame.
  driving.reset();
  EXPECT_FLOAT_EQ(driving.steer(), 0);
}

}  // namespace

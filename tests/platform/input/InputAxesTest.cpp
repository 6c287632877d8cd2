#include <cmath>
#include <stdexcept>

#include "support/InputFixture.h"

using namespace testsupport;

using namespace engine;

namespace {

using InputAxes = InputFixture;

TEST_F(InputAxes, KeysRampTheAxisAndRawJumps) {
  feed(InputEvent::keyDown(KeyCode::D));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-5) << "sensitivity 3 per second";
  step(20);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  // The opposite key as well: they cancel; the value falls back at the gravity rate.
  feed(InputEvent::keyDown(KeyCode::LeftArrow));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1 - 3.0f / 60, 1e-5);
  // Only the opposite key: the value snaps through 0 and ramps the other way.
  feed(InputEvent::keyUp(KeyCode::D));
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(InputAxes, TheStrongestOfKeysPadStickAndOnScreenStickWins) {
  feed(InputEvent::gamepadConnected(11, "Pad"));
  struct Case {
    const char* name;
    float key;       // 1: W held (ramped over many frames to 1), 0: none
    float padY;      // SDL's y (down positive)
    Vector2 stick;   // on-screen stick
    float expected;  // Vertical
  };
  const Case cases[] = {
      {"pad alone, y inverted, dead zone rescaled", 0, -0.595f, {0, 0}, 0.5f},
      {"inside the dead zone", 0, 0.1f, {0, 0}, 0},
      {"pad stronger than the on-screen stick", 0, 1.0f, {0, 0.4f}, -1},
      {"on-screen stick stronger than the pad", 0, -0.19f, {0, -0.7f}, -0.7f},
      {"keys at full beat a half stick", 1, 0.595f, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.queue(c.key > 0 ? InputEvent::keyDown(KeyCode::W) : InputEvent::keyUp(KeyCode::W));
    input.queue(InputEvent::gamepadAxis(11, GamepadAxis::LeftY, c.padY));
    input.controls().setStick(c.stick);
    step(30);  // keys settle at 1 or 0
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-4);
  }
}

TEST_F(InputAxes, AnUnknownAxisNameIsAnErrorThatNamesIt) {
  try {
    Input::GetAxis("Throttle");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'Throttle'"), std::string::npos);
  }
  InputAxis throttle;
  throttle.name = "Throttle";
  throttle.positive = KeyCode::E;
  input.defineAxis(throttle);
  feed(InputEvent::keyDown(KeyCode::E));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Throttle"), 1);
}

TEST_F(InputAxes, PadButtonsStandInForKeysWithTheirOwnEdges) {
  feed(InputEvent::gamepadConnected(3, "Pad"));
  struct Case {
    GamepadButton button;
    KeyCode key;
  };
  for (Case c : {Case{GamepadButton::Y, KeyCode::F}, Case{GamepadButton::Start, KeyCode::Escape},
                 Case{GamepadButton::A, KeyCode::Space}, Case{GamepadButton::DPadLeft, KeyCode::LeftArrow}}) {
    SCOPED_TRACE(keyName(c.key));
    feed(InputEvent::gamepadButton(3, c.button, true));
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    feed(InputEvent::gamepadButton(3, c.button, false));
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
  }
  // Keyboard and pad on one key: it is held until both let go, with one down and one up edge.
  feed(InputEvent::keyDown(KeyCode::F));
  feed(InputEvent::gamepadButton(3, GamepadButton::Y, true));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
  feed(InputEvent::keyUp(KeyCode::F));
  EXPECT_TRUE(Input::GetKey(KeyCode::F));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::F));
  feed(InputEvent::gamepadButton(3, GamepadButton::Y, false));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
}

TEST_F(InputAxes, PadsComeAndGoWhileTheGameRuns) {
  EXPECT_TRUE(input.gamepads().empty());
  // Events of a pad that is not connected are dropped.
  feed(InputEvent::gamepadButton(5, GamepadButton::A, true));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  feed(InputEvent::gamepadConnected(5, "First"));
  input.queue(InputEvent::gamepadButton(5, GamepadButton::A, true));
  input.queue(InputEvent::gamepadAxis(5, GamepadAxis::LeftX, -1));
  step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);

  // Unplugged while held: the key comes up with an edge and the stick is gone.
  feed(InputEvent::gamepadDisconnected(5));
  EXPECT_TRUE(input.gamepads().empty());
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

  // Plugged in again (SDL gives a new instance id): it works as before.
  feed(InputEvent::gamepadConnected(6, "First"));
  feed(InputEvent::gamepadAxis(6, GamepadAxis::LeftX, 1));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  ASSERT_NE(input.gamepad(6), nullptr);
  EXPECT_EQ(input.gamepad(5), nullptr);

  // Two pads: the stronger stick counts, and each pad's buttons hold keys on their own.
  feed(InputEvent::gamepadConnected(7, "Second"));
  feed(InputEvent::gamepadAxis(7, GamepadAxis::LeftX, -0.5f));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  feed(InputEvent::gamepadDisconnected(6));
  EXPECT_LT(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputAxes, TiltComesFromAPadAccelerometerElseFromKeys) {
  EXPECT_EQ(Input::tiltSource(), TiltSource::Keys);
  EXPECT_NEAR(Input::acceleration().y, -1, 1e-6) << "upright at rest";
  feed(InputEvent::keyDown(KeyCode::RightArrow));
  step(59);  // one second at the key tilt rate of 2 per second: full tilt
  EXPECT_NEAR(Input::acceleration().x, 1, 1e-4);
  feed(InputEvent::keyUp(KeyCode::RightArrow));
  EXPECT_LT(Input::acceleration().x, 1);

  // A pad with a motion sensor rolled 30 degrees to the right: gravity seen along +x.
  feed(InputEvent::gamepadConnected(1, "Motion pad"));
  EXPECT_EQ(Input::tiltSource(), TiltSource::Keys) << "no reading yet";
  const float g = 9.80665f, roll = 30 * Mathf::Deg2Rad;
  feed(InputEvent::gamepadSensor(1, GamepadSensor::Accelerometer, {-g * std::sin(roll), g * std::cos(roll), 0}));
  EXPECT_EQ(Input::tiltSource(), TiltSource::Gamepad);
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5);
  EXPECT_NEAR(Input::acceleration().y, -std::cos(roll), 1e-5);
  feed(InputEvent::gamepadDisconnected(1));
  EXPECT_EQ(Input::tiltSource(), TiltSource::Keys);
}

TEST_F(InputAxes, TriggersReadFromZeroToOne) {
  feed(InputEvent::gamepadConnected(2, "Pad"));
  feed(InputEvent::gamepadAxis(2, GamepadAxis::TriggerRight, 0.03f));
  EXPECT_FLOAT_EQ(input.gamepad(2)->axis(GamepadAxis::TriggerRight), 0) << "below the trigger dead zone";
  feed(InputEvent::gamepadAxis(2, GamepadAxis::TriggerRight, 1.7f));
  EXPECT_FLOAT_EQ(input.gamepad(2)->axis(GamepadAxis::TriggerRight), 1);
  feed(InputEvent::gamepadAxis(2, GamepadAxis::TriggerLeft, -0.5f));
  EXPECT_FLOAT_EQ(input.gamepad(2)->axis(GamepadAxis::TriggerLeft), 0);
}

}  // namespace

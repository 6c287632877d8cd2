// Rebindable controls: conflicts between actions live at the same time, a rebound key drives
// and the old one does not, pad buttons, and bindings that survive a restart (the preferences).
#include <gtest/gtest.h>

#include <algorithm>

#include "support/InputFixture.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/DrivingInput.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "support/TempFolder.h"

using namespace testsupport;

using namespace engine;

namespace {

bool has(const std::vector<ControlAction>& v, ControlAction a) { return std::find(v.begin(), v.end(), a) != v.end(); }

// The defaults do share keys: W both walks forward and drives. That is no conflict, because those
// two actions are not live together, so the loop holds for every action without exceptions.
TEST(ControlBindings, TheDefaultsHaveNoConflicts) {
  ControlBindings b = ControlBindings::defaults();
  for (ControlAction a : allActions()) EXPECT_TRUE(b.conflicts(a).empty()) << actionName(a);
}

TEST(ControlBindings, ConflictsAreBetweenActionsLiveAtTheSameTime) {
  ControlBindings b = ControlBindings::defaults();
  // Only slot 1 of the action changes, and the other slot keeps its default. One shared key in
  // either slot is enough for a conflict.
  b.bindKey(ControlAction::Nitro, 1, KeyCode::Space);  // Space is the handbrake
  EXPECT_TRUE(has(b.conflicts(ControlAction::Nitro), ControlAction::Handbrake));
  EXPECT_TRUE(has(b.conflicts(ControlAction::Handbrake), ControlAction::Nitro)) << "shown on both";
  EXPECT_FALSE(has(b.conflicts(ControlAction::Nitro), ControlAction::WalkForward));

  // W now belongs to three actions, yet GetIn conflicts only with the one that is live while
  // walking. A check that compared keys alone would report Drive here too.
  b.bindKey(ControlAction::GetIn, 0, KeyCode::W);  // W walks forward and drives
  EXPECT_TRUE(has(b.conflicts(ControlAction::GetIn), ControlAction::WalkForward));
  EXPECT_FALSE(has(b.conflicts(ControlAction::GetIn), ControlAction::Drive))
      << "getting in is asked for only while walking";

  // Pad buttons are compared as well as keys. The first field of PadBinding says that a button is
  // bound, and PadBinding{} means none.
  b.bindPad(ControlAction::Pause, PadBinding{true, GamepadButton::X});  // X is nitro
  EXPECT_TRUE(has(b.conflicts(ControlAction::Pause), ControlAction::Nitro));
}

TEST(ControlBindings, TextRoundTripAndDamagedEntriesKeepTheirDefaults) {
  ControlBindings b = ControlBindings::defaults();
  // The edits cover a replaced key, an emptied key slot, a moved pad button and a cleared one. The
  // emptied ones matter most: they must come back empty, not as the defaults that fromText falls
  // back on.
  b.bindKey(ControlAction::Drive, 0, KeyCode::I);
  b.bindKey(ControlAction::Drive, 1, KeyCode::None);
  b.bindPad(ControlAction::Nitro, PadBinding{true, GamepadButton::LeftShoulder});
  b.bindPad(ControlAction::Camera, PadBinding{});
  // Starting from a non-empty string proves that fromText clears the report when nothing is wrong,
  // rather than leaving it untouched.
  std::string problem = "unset";
  EXPECT_EQ(ControlBindings::fromText(b.toText(), &problem), b);
  EXPECT_EQ(problem, "");

  // Damage is contained to the smallest part that can't be read. In a key list each slot stands
  // alone, so slot 0 falls back to W while slot 1 still takes I. A pad given as a number, or keys
  // given as a plain string, loses that whole field.
  ControlBindings read = ControlBindings::fromText(
      R"({"Drive": {"keys": ["NoSuchKey", "I"]}, "Nitro": {"pad": 7}, "Brake": {"keys": "S"}})", &problem);
  EXPECT_EQ(read.of(ControlAction::Drive).keys[0], KeyCode::W) << "an unknown key keeps the default";
  EXPECT_EQ(read.of(ControlAction::Drive).keys[1], KeyCode::I);
  EXPECT_EQ(read.of(ControlAction::Nitro).pad, ControlBindings::defaults().of(ControlAction::Nitro).pad);
  EXPECT_EQ(read.of(ControlAction::Brake), ControlBindings::defaults().of(ControlAction::Brake));
  // The report names Brake before Nitro although the text has them the other way round, so its
  // order does not follow the text.
  EXPECT_EQ(problem, "Drive.keys[0], Brake.keys, Nitro.pad");

  // Text that does not parse at all gives the full defaults and some report. Its wording is left
  // open here.
  EXPECT_EQ(ControlBindings::fromText("[1, 2", &problem), ControlBindings::defaults());
  EXPECT_FALSE(problem.empty());
}

class ReboundDriving : public InputFixture {
 protected:
  // The step comes first because queued events take effect in it. Updating the driving before it
  // would read the keys of the frame before.
  const DrivingCommand& frame() {
    step();
    return driving.update(kFrame);
  }
  DrivingInput driving;
};

TEST_F(ReboundDriving, AReboundKeyDrivesAndTheOldOneDoesNot) {
  // The binding is changed on the live input and no DrivingInput is told, so the next update must
  // already follow it.
  input.controlBindings().bindKey(ControlAction::Drive, 0, KeyCode::I);
  input.queue(InputEvent::keyDown(KeyCode::W));
  EXPECT_FLOAT_EQ(frame().throttle, 0) << "W no longer drives";
  input.queue(InputEvent::keyUp(KeyCode::W));
  input.queue(InputEvent::keyDown(KeyCode::I));
  EXPECT_FLOAT_EQ(frame().throttle, 1);
  EXPECT_FLOAT_EQ(frame().throttle, 1) << "held";
}

TEST_F(ReboundDriving, APadButtonBoundToAnActionHoldsAndPressesIt) {
  input.controlBindings().bindPad(ControlAction::Nitro, PadBinding{true, GamepadButton::LeftShoulder});
  input.queue(InputEvent::gamepadConnected(3, "pad"));
  input.queue(InputEvent::gamepadButton(3, GamepadButton::LeftShoulder, true));
  EXPECT_TRUE(frame().nitro);
  EXPECT_TRUE(input.controlBindings().pressed(ControlAction::Nitro)) << "the frame it went down";
  EXPECT_TRUE(frame().nitro);
  EXPECT_FALSE(input.controlBindings().pressed(ControlAction::Nitro)) << "held is not pressed";
  // The old button goes down in the same frame as the new one comes up. If X were still bound,
  // nitro would stay on.
  input.queue(InputEvent::gamepadButton(3, GamepadButton::X, true));
  input.queue(InputEvent::gamepadButton(3, GamepadButton::LeftShoulder, false));
  EXPECT_FALSE(frame().nitro) << "X was nitro's old button";
}

TEST(ControlBindingsPreferences, ReboundControlsSurviveARestart) {
  testsupport::TempFolder dir;
  // Preferences go to a temporary folder. Unload follows the change of folder so that values held
  // from before it do not leak into this test.
  DataFolder::configure({dir / "data", dir.path()});
  Preferences::Unload();
  ControlBindings b = ControlBindings::defaults();
  b.bindKey(ControlAction::Handbrake, 0, KeyCode::B);
  b.store();
  Preferences::Unload();  // what a new run starts with
  EXPECT_EQ(ControlBindings::load(), b);

  Preferences::SetString(ControlBindings::kPreferenceKey, R"({"Pause": {"keys": [3, ""]}})");
  // The capture has to exist before load() runs, since the report of the damaged entry is logged
  // there. The number 3 is no key name, so slot 0 of Pause keeps Escape.
  LogCapture log;
  ControlBindings damaged = ControlBindings::load();
  EXPECT_EQ(damaged.of(ControlAction::Pause).keys[0], KeyCode::Escape);
  EXPECT_TRUE(log.contains("Pause.keys[0]"));
  // The damaged preferences are dropped before the folder setting is put back, so that later tests
  // do not meet them.
  Preferences::Unload();
  DataFolder::configure({});
}

}  // namespace

// The settings' key list in the shipped main menu: a slot waits for a key and binds it, clashes
// show on both actions, Escape cancels, the window's F11 and F12 are not taken, RESET brings the
// defaults back, and the bindings are in the preferences for the next run. The ghost switch
// flips its preference.
#include <gtest/gtest.h>

#include "support/GameRunFixture.h"
#include "gameplay/GhostCar.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace testsupport;

namespace {

using engine::ControlAction;
using engine::KeyCode;

class ShippedControlsSettings : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    GameManager::Instance().Initialized = true;
    eng->scenes().loadNow("CarMenu");
    step(2);
    ASSERT_NE(named("KeysPanel"), nullptr);
    named("SettingsPanel")->SetActive(true);
    named("KeysPanel")->SetActive(true);
    step(2);
  }
  engine::GameObject* row(const char* action) { return named(std::string("Row") + action); }
  std::string label(const char* action, const char* slot) {
    return row(action)->transform()->Find(slot)->Find("Label")->gameObject()->GetComponent<engine::Text>()->text;
  }
  std::string clash(const char* action) {
    return row(action)->transform()->Find("Conflict")->gameObject()->GetComponent<engine::Text>()->text;
  }
  void press(const char* action, const char* slot) {
    ASSERT_TRUE(row(action)->transform()->Find(slot)->gameObject()->GetComponent<engine::Button>()->Click());
    step();
  }
  void key(KeyCode k) {
    engine::Input::get().queue(engine::InputEvent::keyDown(k));
    step();
    engine::Input::get().queue(engine::InputEvent::keyUp(k));
    step();
  }
  const engine::ControlBindings& bindings() { return engine::Input::get().controlBindings(); }
};

TEST_F(ShippedControlsSettings, ASlotTakesTheNextKeyAndClashesShowOnBothActions) {
  for (engine::ControlAction a : engine::allActions()) ASSERT_NE(row(engine::actionName(a)), nullptr) << engine::actionName(a);
  EXPECT_EQ(label("Nitro", "Key0"), "LeftShift");
  EXPECT_EQ(label("Nitro", "Pad"), "PAD X");

  press("Nitro", "Key0");
  key(KeyCode::N);
  EXPECT_EQ(bindings().of(ControlAction::Nitro).keys[0], KeyCode::N);
  EXPECT_EQ(label("Nitro", "Key0"), "N");

  press("Nitro", "Key1");
  key(KeyCode::Space);  // the handbrake's key; the menus' own Space must not press anything
  EXPECT_EQ(bindings().of(ControlAction::Nitro).keys[1], KeyCode::Space);
  EXPECT_EQ(clash("Nitro"), "SAME AS HANDBRAKE");
  EXPECT_EQ(clash("Handbrake"), "SAME AS NITRO");
  EXPECT_EQ(clash("Drive"), "");

  press("Drive", "Key0");
  key(KeyCode::Escape);
  EXPECT_EQ(bindings().of(ControlAction::Drive).keys[0], KeyCode::W) << "Escape cancels";
  EXPECT_TRUE(named("KeysPanel")->activeSelf()) << "and does not close the panel while it waits";

  // F11 and F12 stay the window's full-screen and screenshot keys: the slot waits on.
  press("Drive", "Key0");
  key(KeyCode::F12);
  key(KeyCode::F11);
  EXPECT_EQ(bindings().of(ControlAction::Drive).keys[0], KeyCode::W);
  key(KeyCode::I);
  EXPECT_EQ(bindings().of(ControlAction::Drive).keys[0], KeyCode::I) << "still waiting after F12";
  press("Drive", "Key0");
  key(KeyCode::W);

  press("Drive", "Key1");
  key(KeyCode::Backspace);
  EXPECT_EQ(bindings().of(ControlAction::Drive).keys[1], KeyCode::None) << "Backspace clears the slot";

  engine::ControlBindings kept = bindings();
  engine::Preferences::Unload();  // the next run reads them from the preferences file
  EXPECT_EQ(engine::ControlBindings::load(), kept);

  ASSERT_TRUE(named("KeysPanel")->transform()->Find("Reset")->gameObject()->GetComponent<engine::Button>()->Click());
  step();
  EXPECT_EQ(bindings(), engine::ControlBindings::defaults());
  EXPECT_EQ(clash("Nitro"), "");
  EXPECT_EQ(errors(), "");
}

TEST_F(ShippedControlsSettings, TheGhostSwitchFlipsThePreference) {
  engine::GameObject* ghost = named("Ghost");
  ASSERT_NE(ghost, nullptr);
  named("GraphicsPage")->SetActive(true);
  step();
  auto text = [ghost] { return ghost->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(text(), "GHOST CAR: ON");
  ASSERT_TRUE(ghost->GetComponent<engine::Button>()->Click());
  step();
  EXPECT_EQ(text(), "GHOST CAR: OFF");
  EXPECT_FALSE(GhostCar::enabled());
}

}  // namespace

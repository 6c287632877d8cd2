// The driving school's tips (career level 1) name the keys the player has bound, not the
// defaults: after W was rebound to I, "Hold W" sent a newcomer to a key that does nothing.
#include <gtest/gtest.h>

#include "gameplay/BoundKeysText.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/InputEvent.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::ControlAction;
using engine::ControlBindings;
using engine::KeyCode;

class DrivingTipsTest : public PlaythroughTest {
 protected:
  static std::string tipText(int k) {
    return at("CareerLevel1/Tutorial/TutorialUi/Tip" + std::to_string(k) + "/Text")->GetComponent<engine::Text>()->text;
  }
  /// Career level 1 up to GO, where its tutorial starts with the first tip.
  void startTheDrivingSchool() {
    startLevel(CurrentMode::CareerMode, 1);
    at("CareerLevel1/Tutorial")->SetActive(true);  // as the level does at GO
    step();
    ASSERT_TRUE(shown("CareerLevel1/Tutorial/TutorialUi/Tip1"));
  }
};

TEST_F(DrivingTipsTest, TheTipsNameTheKeysThePlayerBound) {
  ControlBindings rebound = ControlBindings::defaults();
  rebound.bindKey(ControlAction::Drive, 0, KeyCode::I);
  rebound.bindKey(ControlAction::Drive, 1, KeyCode::None);
  rebound.bindKey(ControlAction::Brake, 0, KeyCode::K);
  rebound.bindKey(ControlAction::SteerLeft, 0, KeyCode::J);
  rebound.bindKey(ControlAction::SteerLeft, 1, KeyCode::None);
  rebound.bindKey(ControlAction::SteerRight, 0, KeyCode::None);  // only the arrow left
  ControlBindings unbound = ControlBindings::defaults();
  unbound.bindKey(ControlAction::Brake, 0, KeyCode::None);
  unbound.bindKey(ControlAction::Brake, 1, KeyCode::None);
  struct Case {
    const char* name;
    ControlBindings bindings;
    const char* tip1;
    const char* tip2;
  };
  for (const Case& c : {
           Case{"defaults", ControlBindings::defaults(),
                "1/4  Hold W/UP ARROW or the GO pedal to drive, S/DOWN ARROW or the BRAKE pedal to brake",
                "2/4  Steer with A/LEFT ARROW and D/RIGHT ARROW through the bends"},
           Case{"rebound", rebound, "1/4  Hold I or the GO pedal to drive, K/DOWN ARROW or the BRAKE pedal to brake",
                "2/4  Steer with J and RIGHT ARROW through the bends"},
           Case{"brake keys cleared", unbound,
                "1/4  Hold W/UP ARROW or the GO pedal to drive, NO KEY or the BRAKE pedal to brake",
                "2/4  Steer with A/LEFT ARROW and D/RIGHT ARROW through the bends"},
       }) {
    SCOPED_TRACE(c.name);
    Input::get().setControlBindings(c.bindings);
    startTheDrivingSchool();
    if (HasFatalFailure()) return;
    EXPECT_EQ(tipText(1), c.tip1);
    tap("CareerLevel1/Tutorial/TutorialUi/Tip1/Ok");
    ASSERT_TRUE(runUntil([&] { return shown("CareerLevel1/Tutorial/TutorialUi/Tip2"); }, 4));
    EXPECT_EQ(tipText(2), c.tip2);
  }
  EXPECT_EQ(errors(), "");
}

// Keys changed while a tip is up (the bindings are the game's, not the scene's) show at once.
TEST_F(DrivingTipsTest, ATipShownFollowsARebinding) {
  startTheDrivingSchool();
  if (HasFatalFailure()) return;
  ControlBindings b = Input::get().controlBindings();
  b.bindKey(ControlAction::Drive, 0, KeyCode::Space);
  b.bindKey(ControlAction::Brake, 1, KeyCode::Alpha2);
  Input::get().setControlBindings(b);
  step();
  EXPECT_EQ(tipText(1), "1/4  Hold SPACE/UP ARROW or the GO pedal to drive, S/2 or the BRAKE pedal to brake");
}

// The pause menu comes over a tip shown, and the keys stay in the pause menu. The tips' canvas
// was drawn over the gameplay canvas, so the tip sat on top of PAUSED and its OK took the focus.
TEST_F(DrivingTipsTest, ThePauseMenuCoversATipShown) {
  startTheDrivingSchool();
  if (HasFatalFailure()) return;
  engine::Vector2 centre;
  ASSERT_TRUE(onScreen("CareerLevel1/Tutorial/TutorialUi/Tip1/Ok", centre)) << "the tip's OK is pressable while driving";
  Input::get().queue(engine::InputEvent::keyDown(KeyCode::Escape));
  step();
  Input::get().queue(engine::InputEvent::keyUp(KeyCode::Escape));
  step();
  ASSERT_TRUE(shown("Canvas/PauseMenu"));
  EXPECT_FALSE(onScreen("CareerLevel1/Tutorial/TutorialUi/Tip1/Ok", centre)) << "covered by the pause menu";
  for (int i = 0; i < 6; ++i) {
    Input::get().queue(engine::InputEvent::keyDown(KeyCode::Tab));
    step();
    Input::get().queue(engine::InputEvent::keyUp(KeyCode::Tab));
    step();
    const engine::Component* focus = engine::UISystem::get().navigation().focused();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->transform()->IsChildOf(at("Canvas/PauseMenu")->transform())) << focus->gameObject()->name();
  }
}

// A template that names no action is refused when the scene is read, naming the placeholder.
TEST_F(DrivingTipsTest, ATemplatePlaceholderThatNamesNoActionIsAnError) {
  auto* text = GameObject::Create("Tip")->AddComponent<BoundKeysText>();
  struct Case {
    const char* templ;
    const char* error;  // a part of the message, or "" for none
  };
  for (const Case& c : {Case{"Hold {Drive} to go", ""}, Case{"no keys at all", ""}, Case{"Press {Jump}", "{Jump}"},
                        Case{"Hold {Drive to go", "without '}'"}, Case{"Hold {} to go", "{}"}}) {
    SCOPED_TRACE(c.templ);
    text->Template = c.templ;
    const std::string error = text->validate();
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("BoundKeysText.Template"), std::string::npos) << error;
    }
  }
}

}  // namespace

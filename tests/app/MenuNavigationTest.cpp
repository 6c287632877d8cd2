// Keyboard and gamepad navigation on the shipped menus: Tab and the arrows move a focus that is
// shown only once a key was used, Enter and Space press the focused button, Escape presses the
// topmost back button, and a dialog over a screen takes the focus into itself. The pad's d-pad,
// A and B do the same as the arrows, Space and Escape.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "gameplay/CharacterSelection.h"
#include "menus/PlayerSelection.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

class MenuNavigationTest : public GameRunFixture {
 protected:
  void open(const std::string& scene) {
    eng->scenes().loadNow(scene);
    step(2);
  }
  /// A key pressed in one frame and let go in the next.
  void press(KeyCode key, bool shift = false) {
    if (shift) Input::get().queue(InputEvent::keyDown(KeyCode::LeftShift));
    Input::get().queue(InputEvent::keyDown(key));
    step();
    Input::get().queue(InputEvent::keyUp(key));
    if (shift) Input::get().queue(InputEvent::keyUp(KeyCode::LeftShift));
    step();
  }
  void pad(GamepadButton b) {
    Input::get().queue(InputEvent::gamepadButton(kPad, b, true));
    step();
    Input::get().queue(InputEvent::gamepadButton(kPad, b, false));
    step();
  }
  /// The path of the focused control below its canvas ("Play", "SettingsPanel/Close"), or ""
  /// when no focus is shown.
  static std::string focus() {
    const auto& nav = engine::UISystem::get().navigation();
    if (!nav.visible()) return "";
    std::string path;
    for (engine::Transform* t = nav.focused()->gameObject()->transform(); t->parent(); t = t->parent())
      path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
  }
  static bool shown(const std::string& path) {
    engine::GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  static constexpr int kPad = 7;
};

TEST_F(MenuNavigationTest, MainMenuTabArrowsEnterAndEscape) {
  open("CarMenu");
  EXPECT_EQ(focus(), "") << "no focus is drawn before a key is used";
  press(KeyCode::Tab);
  EXPECT_EQ(focus(), "Play") << "the first key shows the focus on PLAY, so Enter starts the game";
  press(KeyCode::Tab, /*shift=*/true);
  EXPECT_EQ(focus(), "Sound");
  press(KeyCode::Tab);
  EXPECT_EQ(focus(), "Play");
  press(KeyCode::Tab, /*shift=*/true);
  ASSERT_EQ(focus(), "Sound");

  // Arrows move to the nearest control in that direction, straight lines first.
  press(KeyCode::DownArrow);
  EXPECT_EQ(focus(), "RateUs") << "straight below the volume slider";
  press(KeyCode::UpArrow);
  press(KeyCode::Tab);
  ASSERT_EQ(focus(), "Play");
  press(KeyCode::DownArrow);
  EXPECT_EQ(focus(), "Settings");
  press(KeyCode::RightArrow);
  EXPECT_EQ(focus(), "Store");
  press(KeyCode::DownArrow);
  EXPECT_EQ(focus(), "ResetProgress");
  press(KeyCode::RightArrow);
  EXPECT_EQ(focus(), "Quit");
  press(KeyCode::RightArrow);
  EXPECT_EQ(focus(), "FreeCoins");
  press(KeyCode::RightArrow);
  EXPECT_EQ(focus(), "FreeCoins") << "nothing further right";

  // Enter on the settings button opens the panel; the focus moves into it and stays there.
  press(KeyCode::Tab, /*shift=*/true);
  press(KeyCode::Tab, /*shift=*/true);
  ASSERT_EQ(focus(), "Settings");
  press(KeyCode::Return);
  ASSERT_TRUE(shown("Ui/SettingsPanel"));
  EXPECT_EQ(focus(), "SettingsPanel/Tab0");
  for (int i = 0; i < 20; ++i) {
    press(KeyCode::Tab);
    ASSERT_EQ(focus().rfind("SettingsPanel/", 0), 0u) << focus() << " is behind the panel";
  }
  // Escape closes the panel, and on the main menu opens the exit dialog, focused on NO.
  press(KeyCode::Escape);
  EXPECT_FALSE(shown("Ui/SettingsPanel"));
  EXPECT_FALSE(shown("Ui/Exit"));
  press(KeyCode::Escape);
  ASSERT_TRUE(shown("Ui/Exit"));
  EXPECT_EQ(focus(), "Exit/No");
  press(KeyCode::Space);
  EXPECT_FALSE(shown("Ui/Exit")) << "Space pressed NO";
  EXPECT_FALSE(engine::Application::quitRequested());
  press(KeyCode::Escape);
  press(KeyCode::LeftArrow);
  EXPECT_EQ(focus(), "Exit/Yes");
  press(KeyCode::Return);
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(errors(), "");
}

TEST_F(MenuNavigationTest, TheFocusedSliderMovesWithLeftAndRight) {
  open("CarMenu");
  auto* slider = at("Ui/Sound")->GetComponent<engine::Slider>();
  const float before = slider->value();
  press(KeyCode::Tab);
  press(KeyCode::Tab, /*shift=*/true);
  ASSERT_EQ(focus(), "Sound");
  press(KeyCode::LeftArrow);
  press(KeyCode::LeftArrow);
  EXPECT_NEAR(slider->value(), before - 0.2f, 1e-4f);
  EXPECT_NEAR(GameManager::Instance().SoundVal, before - 0.2f, 1e-4f) << "the menu applied the new volume";
}

TEST_F(MenuNavigationTest, APointerPressHidesTheFocusAndTheNextKeyShowsItAgain) {
  open("CarMenu");
  press(KeyCode::Tab);
  press(KeyCode::Tab);
  const std::string before = focus();
  ASSERT_NE(before, "Play");
  engine::UISystem::get().tap({5, 700});  // an empty spot
  step();
  EXPECT_EQ(focus(), "");
  press(KeyCode::Tab);
  EXPECT_EQ(focus(), before) << "the first key only shows the focus again, where it was";
}

// Down from any tab of the settings goes into the page that is shown, whichever tab has the
// focus, before the buttons at the bottom. The sound page's switch once sat between the tabs'
// columns, so Down from SOUND jumped straight to CLOSE and the switch was reached only by Tab.
TEST_F(MenuNavigationTest, DownFromEachSettingsTabGoesIntoTheShownPage) {
  open("CarMenu");
  auto focusOn = [](const std::string& path) {
    auto* b = at("Ui/SettingsPanel/" + path)->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    engine::UISystem::get().navigation().setFocus(b);
  };
  press(KeyCode::Tab);
  press(KeyCode::DownArrow);
  ASSERT_EQ(focus(), "Settings");
  press(KeyCode::Return);
  ASSERT_TRUE(shown("Ui/SettingsPanel"));
  const char* pages[] = {"GraphicsPage", "ControlsPage", "SoundPage"};
  for (int page = 0; page < 3; ++page) {
    focusOn("Tab" + std::to_string(page));
    press(KeyCode::Return);
    ASSERT_TRUE(shown(std::string("Ui/SettingsPanel/") + pages[page]));
    for (int tab = 0; tab < 3; ++tab) {
      SCOPED_TRACE(std::string(pages[page]) + " shown, focus on Tab" + std::to_string(tab));
      focusOn("Tab" + std::to_string(tab));
      press(KeyCode::DownArrow);
      EXPECT_EQ(focus().rfind(std::string("SettingsPanel/") + pages[page] + "/", 0), 0u) << focus();
    }
  }
  // On the sound page Down then Enter switches the sound, as a keyboard player expects.
  focusOn("Tab2");
  press(KeyCode::DownArrow);
  press(KeyCode::Return);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(shown("Ui/SettingsPanel/SoundPage/SoundOff"));
  // The switch keeps the focus as it flips, so Enter again switches the sound back on (the
  // focus went to the first tab, and Enter then opened the graphics page).
  EXPECT_EQ(focus(), "SettingsPanel/SoundPage/SoundOff");
  press(KeyCode::Return);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(shown("Ui/SettingsPanel/SoundPage/SoundOn"));
  EXPECT_EQ(focus(), "SettingsPanel/SoundPage/SoundOn");
  EXPECT_EQ(errors(), "");
}

// The store and the exit dialog with a pad: the d-pad moves, A buys, B closes.
TEST_F(MenuNavigationTest, AGamepadWalksTheStore) {
  open("CarMenu");
  SaveData::Instance->Coins = 1000;
  Input::get().queue(InputEvent::gamepadConnected(kPad, "Test Pad"));
  step();
  pad(GamepadButton::DPadDown);  // shows the focus, on PLAY
  EXPECT_EQ(focus(), "Play");
  pad(GamepadButton::DPadUp);
  EXPECT_EQ(focus(), "Sound");
  pad(GamepadButton::DPadDown);
  EXPECT_EQ(focus(), "RateUs") << "straight below";
  pad(GamepadButton::DPadUp);
  EXPECT_EQ(focus(), "Sound") << "straight above";
  pad(GamepadButton::DPadDown);
  pad(GamepadButton::DPadRight);
  pad(GamepadButton::DPadRight);
  pad(GamepadButton::DPadRight);
  EXPECT_EQ(focus(), "ResetProgress");
  pad(GamepadButton::DPadUp);
  ASSERT_EQ(focus(), "Store");
  pad(GamepadButton::A);
  ASSERT_TRUE(shown("Ui/StorePanel"));
  EXPECT_EQ(focus(), "StorePanel/Nitro");
  pad(GamepadButton::A);
  EXPECT_EQ(SaveData::Instance->Coins, 700) << "the first item costs 300";
  pad(GamepadButton::B);
  EXPECT_FALSE(shown("Ui/StorePanel"));
  pad(GamepadButton::Back);
  EXPECT_TRUE(shown("Ui/Exit")) << "the pad's Back is the back key too";
  pad(GamepadButton::B);
  EXPECT_FALSE(shown("Ui/Exit"));
  EXPECT_EQ(errors(), "");
}

// A keyboard-only player gets past the consent screen either way.
TEST_F(MenuNavigationTest, ConsentAnsweredFromTheKeyboard) {
  struct Case {
    KeyCode first, second;
    int remembered;
  };
  for (const Case& c : {Case{KeyCode::Return, KeyCode::Return, 1}, Case{KeyCode::Escape, KeyCode::None, 0}}) {
    SCOPED_TRACE(engine::keyName(c.first));
    engine::Preferences::DeleteAll();
    open("Consent");
    ASSERT_TRUE(shown("ConsentCanvas/Dialog"));
    press(c.first);
    if (c.second != KeyCode::None) {
      EXPECT_EQ(focus(), "Dialog/Yes") << "the first key shows the focus on ACCEPT";
      press(c.second);
    }
    step();
    EXPECT_EQ(eng->scenes().activeSceneName(), "SplashScreen");
    EXPECT_EQ(engine::Preferences::GetInt("IsFirsttime", 0), c.remembered);
  }
}

// Back buttons on the other screens: level selection's levels back to its modes, then to the
// main menu; vehicle selection back to level selection.
TEST_F(MenuNavigationTest, EscapeBacksOutOfEachScreen) {
  open("LevelSelection");
  at("Canvas/Modes/Career")->GetComponent<engine::Button>()->Click();
  step();
  ASSERT_TRUE(shown("Canvas/LevelPanel"));
  press(KeyCode::Escape);
  EXPECT_FALSE(shown("Canvas/LevelPanel"));
  EXPECT_TRUE(shown("Canvas/Modes"));
  press(KeyCode::Escape);
  step();
  EXPECT_EQ(eng->scenes().activeSceneName(), "CarMenu");

  open("VehicleSelection");
  press(KeyCode::Escape);
  step();
  EXPECT_EQ(eng->scenes().activeSceneName(), "LevelSelection");
  EXPECT_EQ(errors(), "");
}

// In a level the driver line-up takes the keyboard: the focus starts on SELECT, and the left and
// right arrows step through the drivers while it stays there, so Enter picks the one shown.
TEST_F(MenuNavigationTest, TheDriverIsChosenFromTheKeyboard) {
  open("GamePlay");
  press(KeyCode::Return);
  EXPECT_EQ(focus(), "LineUpUi/Select");
  auto* lineUp = at("LineUp")->GetComponent<CharacterSelection>();
  press(KeyCode::RightArrow);
  EXPECT_EQ(lineUp->CharIndex, 1);
  EXPECT_EQ(focus(), "LineUpUi/Select");
  press(KeyCode::LeftArrow);
  press(KeyCode::LeftArrow);  // no driver before the first
  EXPECT_EQ(lineUp->CharIndex, 0);
  EXPECT_FALSE(shown("Canvas/LineUpUi/Prev")) << "no driver before the first, so no arrow to it";
  ASSERT_EQ(focus(), "LineUpUi/Select");
  press(KeyCode::Return);
  step();
  EXPECT_TRUE(at("DriverA")->activeSelf()) << "the first driver walks";
  EXPECT_FALSE(shown("Canvas/LineUpUi"));
  EXPECT_EQ(errors(), "");
}

// The vehicle screen's arrows show the next and previous car from the first key on, with the
// focus left on the main choice: DRIVE, or BUY for a locked car (before, Right moved the focus to
// FREE COINS, the nearest control that way). The volume slider, once focused, still takes them.
TEST_F(MenuNavigationTest, TheArrowKeysBrowseTheCars) {
  open("VehicleSelection");
  auto* cars = at("Controller")->GetComponent<PlayerSelection>();
  auto* volume = at("Canvas/Sound")->GetComponent<engine::Slider>();
  ASSERT_TRUE(cars && volume);
  struct Step {
    KeyCode key;
    int car;
    const char* focused;
  };
  for (const Step& s : {Step{KeyCode::RightArrow, 1, ""}, Step{KeyCode::RightArrow, 2, ""},
                        Step{KeyCode::Return, 2, "Buy"}, Step{KeyCode::LeftArrow, 1, "Buy"},
                        Step{KeyCode::LeftArrow, 0, "Play"},
                        // No car before the first, so no arrow: Left moves the focus as anywhere.
                        Step{KeyCode::LeftArrow, 0, "Back"}}) {
    SCOPED_TRACE(s.car);
    press(s.key);
    EXPECT_EQ(cars->current, s.car);
    EXPECT_EQ(focus(), s.focused);
  }
  const float before = volume->value();
  engine::UISystem::get().navigation().setFocus(volume);
  press(KeyCode::LeftArrow);
  EXPECT_LT(volume->value(), before);
  EXPECT_EQ(cars->current, 0);
  EXPECT_EQ(errors(), "");
}

// Each screen's focus starts on what a player came to it for, so Enter alone walks from the main
// menu to a level: PLAY, CAREER, the first level, SELECT.
TEST_F(MenuNavigationTest, EnterAloneWalksFromTheMainMenuIntoALevel) {
  open("CarMenu");
  struct Step {
    const char* scene;
    const char* focused;  // where the first key shows the focus
  };
  for (const Step& s : {Step{"CarMenu", "Play"}, Step{"LevelSelection", "Modes/Career"},
                        Step{"LevelSelection", "LevelPanel/CareerPanel/CareerLevels/Career1"},
                        Step{"VehicleSelection", "Play"}}) {
    SCOPED_TRACE(s.focused);
    for (int i = 0; i < 300 && eng->scenes().activeSceneName() != s.scene; ++i) step();
    ASSERT_EQ(eng->scenes().activeSceneName(), s.scene);
    step(30);  // a panel's opening
    if (focus().empty()) press(KeyCode::Return);  // the first key shows the focus
    EXPECT_EQ(focus(), s.focused);
    press(KeyCode::Return);
  }
  for (int i = 0; i < 300 && eng->scenes().activeSceneName() != "GamePlay"; ++i) step();
  EXPECT_EQ(eng->scenes().activeSceneName(), "GamePlay");
  EXPECT_EQ(errors(), "");
}

// The back key pauses the level before the drive too: in the driver line-up and on foot, where
// it did nothing before (no way back to the menu until the countdown was over). The pause menu
// comes over the line-up or the walk, time stands still, and the back key resumes where the
// player was.
TEST_F(MenuNavigationTest, EscapePausesTheLevelInTheLineUpAndOnFoot) {
  open("GamePlay");
  auto* lineUp = at("LineUp")->GetComponent<CharacterSelection>();
  struct Stage {
    const char* name;
    const char* shownUi;  // the controls of that stage, back after the pause
  };
  for (const Stage& s : {Stage{"line-up", "Canvas/LineUpUi"}, Stage{"on foot", "Canvas/WalkControls"}}) {
    SCOPED_TRACE(s.name);
    if (std::string(s.name) == "on foot") {
      press(KeyCode::Return);  // the focus shows on SELECT
      press(KeyCode::Return);  // and picks the driver
      step();
      ASSERT_TRUE(at("DriverA")->activeSelf());
    }
    ASSERT_TRUE(shown(s.shownUi));
    ASSERT_FALSE(shown("Canvas/Hud"));
    press(KeyCode::Escape);
    ASSERT_TRUE(shown("Canvas/PauseMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    press(KeyCode::Tab);
    EXPECT_EQ(focus().rfind("PauseMenu/", 0), 0u) << focus() << " is not in the pause menu";
    press(KeyCode::Escape);
    EXPECT_FALSE(shown("Canvas/PauseMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown(s.shownUi));
  }
  EXPECT_EQ(lineUp->CharIndex, 0);
  EXPECT_EQ(errors(), "");
}

// A dialog or panel closed from the keyboard gives the focus back to the control that opened
// it, also one panel inside another (before, it went to the screen's first control, PLAY, so a
// player who opened the settings by mistake had to find the way back).
TEST_F(MenuNavigationTest, ClosingADialogGivesTheFocusBackToWhatOpenedIt) {
  open("CarMenu");
  auto focusOn = [](const char* path) {
    auto* b = at(std::string("Ui/") + path)->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    engine::UISystem::get().navigation().setFocus(b);
  };
  struct Case {
    const char* opener;
    const char* opened;  // a control in what it opens
  };
  for (const Case& c : {Case{"Settings", "SettingsPanel/"}, Case{"Store", "StorePanel/"},
                        Case{"ResetProgress", "ResetDialog/"}, Case{"Quit", "Exit/"}}) {
    SCOPED_TRACE(c.opener);
    focusOn(c.opener);
    press(KeyCode::Return);
    step(10);
    ASSERT_EQ(focus().rfind(c.opened, 0), 0u) << focus();
    press(KeyCode::Escape);
    step(10);
    EXPECT_EQ(focus(), c.opener);
  }
  // The keys page inside the settings: back to KEYS AND BUTTONS, then to SETTINGS.
  focusOn("Settings");
  press(KeyCode::Return);
  focusOn("SettingsPanel/Tab1");
  press(KeyCode::Return);
  focusOn("SettingsPanel/ControlsPage/Keys");
  press(KeyCode::Return);
  step(10);
  ASSERT_EQ(focus().rfind("SettingsPanel/KeysPanel/", 0), 0u) << focus();
  press(KeyCode::Escape);
  step(10);
  EXPECT_EQ(focus(), "SettingsPanel/ControlsPage/Keys");
  press(KeyCode::Escape);
  step(10);
  EXPECT_EQ(focus(), "Settings");
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_EQ(errors(), "");
}

}  // namespace

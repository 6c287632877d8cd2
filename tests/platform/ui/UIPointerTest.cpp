/*
 * Feeds pointer events to the UI system and checks which buttons and sliders react. press() and
 * tap() just queue events; the engine's next step delivers them in order, so a test looks at the
 * results after stepping. A click needs both the press and the release on the same button, with
 * nothing above it catching the pointer. The fixture counts the clicks of its one button through a
 * listener.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// A canvas with one button in the middle of a 1280x720 screen (pixels 540..740 x 310..410).
class UIPointer : public ::testing::Test {
 protected:
  // The screen size is set before any event is queued, because the pixel positions in the tests
  // hold for 1280x720 alone.
  void SetUp() override {
    savedW_ = Screen::width();
    savedH_ = Screen::height();
    Screen::setSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    buttonObject = widget("Button", {300, 150});
    button = buttonObject->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void TearDown() override { Screen::setSize(savedW_, savedH_); }

  // Widgets become children of the canvas in the order they are made, and a later one lies above
  // the earlier ones.
  GameObject* widget(const std::string& name, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform());
    go->AddComponent<RectTransform>()->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  // The pointer number tells fingers apart; events with the same number form one press.
  void press(PointerEvent::Kind kind, Vector2 at, int pointer = 0) {
    UISystem::get().queuePointer({kind, pointer, at});
  }

  Engine engine;
  GameObject* canvas = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  int savedW_ = 0, savedH_ = 0;
  const Vector2 centre{640, 360};
};

// The second step shows that a delivered tap is used up and does not click again.
TEST_F(UIPointer, TapOnTheButtonClicksOnceInTheUIPhaseEvenAtTimeScaleZero) {
  Time::setTimeScale(0);
  UISystem::get().tap(centre);
  EXPECT_EQ(clicks, 0) << "presses wait for the UI phase";
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  Time::setTimeScale(1);
}

TEST_F(UIPointer, ReleaseAwayFromTheButtonDoesNotClick) {
  press(PointerEvent::Kind::Down, centre);
  engine.step(1.0f / 60);
  EXPECT_TRUE(button->pressed());
  press(PointerEvent::Kind::Move, {100, 100});
  engine.step(1.0f / 60);
  EXPECT_FALSE(button->pressed()) << "the pressed look goes when the finger leaves";
  press(PointerEvent::Kind::Up, {100, 100});
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 0);
  // A press that starts off the button and ends on it does not click either.
  press(PointerEvent::Kind::Down, {100, 100});
  press(PointerEvent::Kind::Up, centre);
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 0);
}

// The overlay is made after the button and covers the whole canvas, so it is hit first.
TEST_F(UIPointer, AnOverlayOnTopCatchesTheTapUnlessItsGroupLetsPressesThrough) {
  GameObject* overlay = widget("Fader", {1920, 1080});
  UISystem::get().tap(centre);
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 0) << "a full-screen image above the button blocks it";

  overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  UISystem::get().tap(centre);
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  // Blocking is switched back on so that the third tap tests raycastTarget alone.
  overlay->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  overlay->GetComponent<Image>()->raycastTarget = false;
  UISystem::get().tap(centre);
  engine.step(1.0f / 60);
  EXPECT_EQ(clicks, 2);
}

// 300 units up are 200 pixels, so the other button is centred at (640, 160).
TEST_F(UIPointer, TwoFingersClickTwoButtonsButAClickThatHidesTheOtherButtonCancelsIt) {
  GameObject* other = widget("Other", {300, 150});
  other->GetComponent<RectTransform>()->anchoredPosition = {0, 300};  // 200 pixels higher
  int otherClicks = 0;
  bool hide = false;
  other->AddComponent<Button>()->onClick.AddListener([&] {
    ++otherClicks;
    if (hide) buttonObject->SetActive(false);  // a dialog closing itself on the first tap
  });
  // The four events arrive in one step, and finger 1 is released before finger 2. In the second
  // round its click hides the fixture's button before that button's own click is due, which must
  // then be dropped.
  auto tapBoth = [&] {
    press(PointerEvent::Kind::Down, {640, 160}, 1);
    press(PointerEvent::Kind::Down, centre, 2);
    press(PointerEvent::Kind::Up, {640, 160}, 1);
    press(PointerEvent::Kind::Up, centre, 2);
    engine.step(1.0f / 60);
  };
  tapBoth();
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 1);
  hide = true;
  tapBoth();
  EXPECT_EQ(otherClicks, 2);
  EXPECT_EQ(clicks, 1) << "the hidden button must not act on a tap matched before it was hidden";
}

// The track starts at pixel 440 and is 400 wide, so 540 gives 100 / 400 = 0.25 and 740 gives 0.75.
// The drag goes on beyond the slider's edge, where 2000 is held to 1.
TEST_F(UIPointer, DraggingASliderSetsItsValueFromThePointer) {
  GameObject* go = GameObject::Create("Volume");
  go->transform()->SetParent(canvas->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = {600, 60};          // 400 pixels wide: 440..840
  rt->anchoredPosition = {0, -300};   // below the button
  auto* slider = go->AddComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  press(PointerEvent::Kind::Down, {540, 560});
  press(PointerEvent::Kind::Move, {740, 560});
  press(PointerEvent::Kind::Move, {2000, 560});
  press(PointerEvent::Kind::Up, {2000, 560});
  engine.step(1.0f / 60);
  // Three values for four events: the release at the last position changes nothing and is not
  // reported. The assertion also guards the indexing below.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4);
  EXPECT_NEAR(heard[1], 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(heard[2], 1.0f);
  EXPECT_EQ(clicks, 0);
}

}  // namespace

/*
 * Exercises on-screen game controls at two levels: the control state itself, driven by direct
 * press, release, tap and stick calls, and the UI buttons that feed it from touches and the mouse.
 * The first group writes through input.controls() and reads after a step, because a change shows
 * only from the next frame on. The second group builds a canvas with two buttons, feeds pointer
 * events at their positions and steps frames until the control state follows. The last test runs
 * without that scene and looks at the warning for a control button set up without a Button.
 */
#include <functional>
#include <vector>

#include "support/InputFixture.h"
#include "platform/input/TouchControlButton.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace testsupport;

using namespace engine;

namespace {

using OnScreenControls = InputFixture;

// One frame's view of a control, compared as a whole so that an expectation pins all three flags.
// {true, true, false} is the first frame of a hold and {false, false, true} the frame in which it
// ends.
struct Edge {
  bool held, down, up;
  bool operator==(const Edge&) const = default;
};
// Reads through the static Input::controls() while the tests write through the fixture's
// input.controls(), so they rely on both reaching the same state.
Edge edge(TouchControl c) {
  return {Input::controls().held(c), Input::controls().pressedThisFrame(c), Input::controls().releasedThisFrame(c)};
}

TEST_F(OnScreenControls, PressesTakeEffectNextFrameWithOneFrameEdges) {
  TouchControls& c = input.controls();
  c.press(TouchControl::Nitro);
  EXPECT_FALSE(c.held(TouchControl::Nitro));
  step();
  EXPECT_EQ(edge(TouchControl::Nitro), (Edge{true, true, false}));
  step();
  EXPECT_EQ(edge(TouchControl::Nitro), (Edge{true, false, false}));
  c.release(TouchControl::Nitro);
  step();
  EXPECT_EQ(edge(TouchControl::Nitro), (Edge{false, false, true}));
  EXPECT_EQ(edge(TouchControl::Brake), (Edge{false, false, false})) << "other controls untouched";
}

TEST_F(OnScreenControls, AControlStaysHeldUntilEveryHolderLetsGo) {
  TouchControls& c = input.controls();
  c.press(TouchControl::Accelerate, 1);  // a finger
  c.press(TouchControl::Accelerate, 2);  // the mouse
  c.press(TouchControl::Accelerate, 2);  // the same holder again is no second hold
  step();
  // One release drops holder 2 although it pressed twice. Holder 1 remains, so the frame shows
  // held without either edge. If presses were counted instead of holders, 3 presses less 2
  // releases would leave one over and the last expectation would fail.
  c.release(TouchControl::Accelerate, 2);
  step();
  EXPECT_EQ(edge(TouchControl::Accelerate), (Edge{true, false, false}));
  c.release(TouchControl::Accelerate, 1);
  step();
  EXPECT_EQ(edge(TouchControl::Accelerate), (Edge{false, false, true}));
}

TEST_F(OnScreenControls, ATapIsDownOneFrameAndUpTheNext) {
  TouchControls& c = input.controls();
  // No release is called: the control has to end the hold by itself, and the third recorded frame
  // shows that the up edge does not repeat.
  c.tap(TouchControl::GetIn);
  std::vector<Edge> seen;
  for (int i = 0; i < 3; ++i) {
    step();
    seen.push_back(edge(TouchControl::GetIn));
  }
  EXPECT_EQ(seen, (std::vector<Edge>{{true, true, false}, {false, false, true}, {false, false, false}}));
}

TEST_F(OnScreenControls, ReleaseAllAndTheStick) {
  TouchControls& c = input.controls();
  c.press(TouchControl::SteerLeft, 4);
  // Each axis is clamped on its own: y goes from 3 to 1 while x stays 0.5. Scaling the vector down
  // to length 1 would have changed x too.
  c.setStick({0.5f, 3});
  step();
  EXPECT_EQ(c.stick(), Vector2(0.5f, 1)) << "clamped";
  // Takes no holder, so it also ends the hold of holder 4. The control still gets its normal up
  // edge in the next frame.
  c.releaseAll();
  step();
  EXPECT_EQ(edge(TouchControl::SteerLeft), (Edge{false, false, true}));
  EXPECT_EQ(c.stick(), Vector2(0, 0));
}

// A canvas with two on-screen buttons side by side on a 1280x720 screen.
class OnScreenButtons : public InputFixture {
 protected:
  // The size is saved before it is changed, and set before the canvas is built. The closing step
  // runs one frame with both buttons in place before a test feeds its first event.
  void SetUp() override {
    savedW_ = Screen::width();
    savedH_ = Screen::height();
    Screen::setSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};  // canvas units are pixels
    gas = makeButton(canvas, "Gas", {300, 0}, TouchControl::Accelerate);
    left = makeButton(canvas, "Left", {-300, 0}, TouchControl::SteerLeft);
    step();
  }
  // The screen size is static and outlives the fixture, so later tests in the same process would
  // otherwise run at 1280x720.
  void TearDown() override { Screen::setSize(savedW_, savedH_); }

  TouchControlButton* makeButton(GameObject* canvas, const char* name, Vector2 at, TouchControl control) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    rt->anchoredPosition = at;
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto* b = go->AddComponent<TouchControlButton>();
    b->control = control;
    return b;
  }

  TouchControlButton* gas = nullptr;
  TouchControlButton* left = nullptr;
  // Screen points for the events: the screen centre (640, 360) plus each button's offset, so 640 +
  // 300 = 940 and 640 - 300 = 340. They must change along with the offsets or the screen size in
  // SetUp.
  const Vector2 gasAt{940, 360}, leftAt{340, 360};
  int savedW_ = 0, savedH_ = 0;
};

TEST_F(OnScreenButtons, TwoFingersHoldTwoControlsAtOnce) {
  feed(InputEvent::touchBegin(0, gasAt));  // the UI sees the press in this frame's UI phase
  EXPECT_FALSE(Input::controls().held(TouchControl::Accelerate));
  step();  // the input phase of the next frame reads the pressed button
  EXPECT_TRUE(Input::controls().pressedThisFrame(TouchControl::Accelerate));
  feed(InputEvent::touchBegin(1, leftAt));
  step();
  EXPECT_TRUE(Input::controls().held(TouchControl::Accelerate));
  EXPECT_TRUE(Input::controls().held(TouchControl::SteerLeft));

  // Each finger holds its own button, so lifting finger 0 must not disturb the control held by
  // finger 1.
  feed(InputEvent::touchEnd(0, gasAt));
  step();
  EXPECT_FALSE(Input::controls().held(TouchControl::Accelerate));
  EXPECT_TRUE(Input::controls().held(TouchControl::SteerLeft));
  // Sliding off the button lets go of its control.
  feed(InputEvent::touchMove(1, {640, 700}));
  // Finger 1 is still down, but 300 units across and 340 along y from leftAt, which is more than
  // the button's size of 200.
  step();
  EXPECT_FALSE(Input::controls().held(TouchControl::SteerLeft));
}

TEST_F(OnScreenButtons, TheMouseHoldsAControlToo) {
  feed(InputEvent::mouseDown(0, gasAt));
  step();
  EXPECT_TRUE(Input::controls().held(TouchControl::Accelerate));
  feed(InputEvent::mouseUp(0, gasAt));
  step();
  EXPECT_FALSE(Input::controls().held(TouchControl::Accelerate));
}

TEST_F(OnScreenButtons, AClickTooQuickToBeSeenPressedStillTapsTheControl) {
  // The down edge is looked for after two steps and the up edge one step later, so the test also
  // pins how long a quick click takes to arrive.
  UISystem::get().tap(gasAt);  // down and up in one UI phase
  step();
  step();
  EXPECT_TRUE(Input::controls().pressedThisFrame(TouchControl::Accelerate));
  step();
  EXPECT_TRUE(Input::controls().releasedThisFrame(TouchControl::Accelerate));
}

TEST_F(OnScreenButtons, AButtonThatGoesAwayWhileHeldLetsGo) {
  feed(InputEvent::touchBegin(0, gasAt));
  step();
  ASSERT_TRUE(Input::controls().held(TouchControl::Accelerate));
  // Finger 0 is never lifted in this test, so the release can come only from the button going
  // away.
  gas->gameObject()->SetActive(false);
  step();
  EXPECT_FALSE(Input::controls().held(TouchControl::Accelerate));

  feed(InputEvent::touchBegin(1, leftAt));
  step();
  ASSERT_TRUE(Input::controls().held(TouchControl::SteerLeft));
  GameObject::Destroy(left->gameObject());
  step(2);
  EXPECT_FALSE(Input::controls().held(TouchControl::SteerLeft));
}

// The press and release call lists run once per hold, at its edges: a finger that lifts, one
// that slides off and a button that goes away all end the hold; a tap too quick to be seen
// pressed runs neither.
TEST_F(OnScreenButtons, AHoldRunsItsPressAndReleaseCallsOnceEach) {
  int pressed = 0, released = 0;
  gas->onPress.AddListener([&] { ++pressed; });
  gas->onRelease.AddListener([&] { ++released; });
  struct Ending { const char* name; std::function<void()> end; };
  const Ending endings[] = {
      {"lift", [&] { feed(InputEvent::touchEnd(0, gasAt)); }},
      {"slide off", [&] { feed(InputEvent::touchMove(0, {640, 700})); }},
      {"the button goes away", [&] { gas->gameObject()->SetActive(false); }},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    pressed = released = 0;
    gas->gameObject()->SetActive(true);
    feed(InputEvent::touchBegin(0, gasAt));
    // Three frames with the finger down: a call made per frame instead of per hold would push the
    // count past 1.
    step(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 0);
    e.end();
    step(2);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    // After a slide or a vanished button finger 0 is still down, so it is lifted before the next
    // round begins a touch with the same id. The point lies off the button.
    feed(InputEvent::touchEnd(0, {640, 700}));
    step();
  }
  gas->gameObject()->SetActive(true);
  pressed = released = 0;
  UISystem::get().tap(gasAt);
  step(3);
  EXPECT_EQ(pressed + released, 0) << "a tap only taps the control";
}

TEST(OnScreenButtonSetup, AControlButtonWithoutAButtonSaysSo) {
  Engine engine;
  LogCapture log;
  // No frame is stepped, so the warning has to come while the component is being added, with the
  // capture already in place.
  GameObject::Create("Bare")->AddComponent<TouchControlButton>();
  EXPECT_EQ(log.count(LogLevel::Warning, "TouchControlButton on 'Bare' has no Button"), 1);
}

}  // namespace

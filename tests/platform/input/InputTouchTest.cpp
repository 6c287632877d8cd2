/*
 * Follows touches from frame to frame: their phases, movement and order, scripted drags, the mouse
 * standing in for a finger, and clicks on a UI button. Events are queued or fed, a step folds them
 * into the touch list, and the tests read that list afterwards. A finger that ends or is cancelled
 * stays listed for one frame so that its last phase can be read, and the next step removes it.
 * Movement is summed per frame, not per event.
 */
#include <stdexcept>
#include <vector>

#include "support/InputFixture.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace testsupport;

using namespace engine;

namespace {

using InputTouches = InputFixture;

// Looks a finger up by its id, because its index changes when an earlier finger leaves the list.
// Null means the finger is gone. The pointer leads into the current list, so read it before the
// next step.
const Touch* finger(int id) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == id) return &t;
  return nullptr;
}

TEST_F(InputTouches, AFingerGoesThroughBeganMovedStationaryEndedAndIsGone) {
  feed(InputEvent::touchBegin(7, {100, 200}));
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 7);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  input.queue(InputEvent::touchMove(7, {104, 200}));
  input.queue(InputEvent::touchMove(7, {110, 195}));  // two moves in one frame: one delta
  step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(110, 195));
  // Measured from where the finger was in the frame before: 110 - 100 and 195 - 200. The stop at
  // 104 leaves no trace.
  EXPECT_EQ(t.deltaPosition, Vector2(10, -5));

  step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  feed(InputEvent::touchMove(7, {110, 195}));  // a move to the same place is no movement
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // Lifting at a new place still reports the last bit of movement, 112 - 110 = 2, but the phase is
  // Ended and not Moved.
  feed(InputEvent::touchEnd(7, {112, 195}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 0));
  step();
  EXPECT_EQ(Input::touchCount(), 0);
  // An index past the end of the list throws, so callers have to check touchCount() first.
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTouches, AQuickTapStillShowsBeganThenEnded) {
  input.queue(InputEvent::touchBegin(1, {5, 5}));
  input.queue(InputEvent::touchEnd(1, {5, 5}));
  input.queue(InputEvent::touchBegin(2, {50, 50}));  // another finger is not held back
  // Began and Ended can't both show in one frame, so the end of finger 1 waits for the next step.
  // The wait is per finger: finger 2, queued after that end, begins right away.
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(finger(1)->phase, TouchPhase::Began);
  EXPECT_EQ(finger(2)->phase, TouchPhase::Began);
  step();
  EXPECT_EQ(finger(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(finger(2)->phase, TouchPhase::Stationary);
  step();
  EXPECT_EQ(finger(1), nullptr);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTouches, FingersAreListedInTheOrderTheyCameDownAndCancelEndsOne) {
  // The higher id comes down first, so a list sorted by id would fail the checks below.
  feed(InputEvent::touchBegin(3, {1, 1}));
  feed(InputEvent::touchBegin(0, {2, 2}));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  feed(InputEvent::touchCancel(3));
  EXPECT_EQ(finger(3)->phase, TouchPhase::Canceled);
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger 0 has moved from index 1 to index 0. An index is no lasting handle to a finger, but its
  // fingerId is.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Events for a finger that is not down are dropped.
  feed(InputEvent::touchMove(9, {0, 0}));
  feed(InputEvent::touchEnd(9, {0, 0}));
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTouches, ADragScriptMovesOncePerFrame) {
  // The path of 30 is split over 3 frames, 10 in each. With one frame for the touch down and one
  // for the lift, which happens where the last move ended, the drag takes five frames.
  script().drag(0, {0, 0}, {30, 0}, 3);
  std::vector<TouchPhase> phases;
  std::vector<float> deltas;
  for (int i = 0; i < 5; ++i) {
    step();
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << i;
    phases.push_back(Input::GetTouch(0).phase);
    deltas.push_back(Input::GetTouch(0).deltaPosition.x);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                             TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_EQ(deltas, (std::vector<float>{0, 10, 10, 10, 0}));
}

TEST_F(InputTouches, TheLeftMouseButtonIsASingleTouch) {
  feed(InputEvent::mouseMove({300, 300}));
  EXPECT_EQ(Input::touchCount(), 0) << "a mouse that only moves is no touch";
  EXPECT_EQ(Input::mousePosition(), Vector2(300, 300));

  // One press feeds two views: the mouse button state and a touch with its own reserved finger id,
  // which code can use to tell it from a real finger.
  feed(InputEvent::mouseDown(0, {300, 300}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Touch::kMouseFinger);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  feed(InputEvent::mouseMove({320, 300}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));

  feed(InputEvent::mouseUp(0, {320, 300}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(Input::touchCount(), 0);

  // The right button is no touch, and the stand-in can be switched off.
  feed(InputEvent::mouseDown(1, {0, 0}));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
  // This switches off only the touch. Mouse buttons are still reported as before.
  input.mouseAsTouch = false;
  feed(InputEvent::mouseDown(0, {0, 0}));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTouches, MouseClickOnAUIButtonReachesTheUI) {
  // The screen size is shared by all tests, so it is saved here and put back at the end.
  const int savedW = Screen::width(), savedH = Screen::height();
  Screen::setSize(1280, 720);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("Button");
  go->transform()->SetParent(canvas->transform());
  go->AddComponent<RectTransform>()->sizeDelta = {300, 150};
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  // The point (640, 360) is the centre of the 1280 by 720 screen and lies on the button. Press and
  // release come in separate frames, and the pair makes one click.
  feed(InputEvent::mouseDown(0, {640, 360}));
  feed(InputEvent::mouseUp(0, {640, 360}));
  // The mouse press also exists as a touch, yet it must not count twice.
  EXPECT_EQ(clicks, 1);
  // A real finger takes the same way to the button and adds exactly one more click.
  feed(InputEvent::touchBegin(2, {640, 360}));
  feed(InputEvent::touchEnd(2, {640, 360}));
  EXPECT_EQ(clicks, 2);
  Screen::setSize(savedW, savedH);
}

}  // namespace

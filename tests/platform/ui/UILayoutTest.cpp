/*
 * Builds small canvases on a screen of fixed size and compares the pixel rectangles and drawing
 * order the UI system works out for their elements. element() makes a child with given anchors and
 * pivot, rectOf() asks the system for its rectangle, and expectRect() compares it. Anchors and
 * positions count upwards in canvas units, while the resulting rectangles count downwards from the
 * top left in pixels. No test steps the engine, so changes show up in the next query.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/io/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// A 1280x720 screen: two thirds of the 1920x1080 reference either way.
class UILayoutTest : public ::testing::Test {
 protected:
  // The screen size outlives a single test, so it is saved here and put back in TearDown, which
  // googletest also runs after a failed assertion.
  void SetUp() override {
    savedW_ = Screen::width();
    savedH_ = Screen::height();
    Screen::setSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { Screen::setSize(savedW_, savedH_); }

  // With equal anchors, size is the element's own size; with anchors apart, it is added to the
  // stretch between them, so a negative size leaves margins.
  GameObject* element(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  UIRect rectOf(GameObject* go) {
    UIRect r;
    EXPECT_TRUE(UISystem::get().screenRect(go, r)) << go->name() << " is not laid out";
    return r;
  }

  Engine engine;
  GameObject* canvas = nullptr;
  int savedW_ = 0, savedH_ = 0;
};

// The factor of two thirds has no exact binary form, hence the tolerance of a hundredth of a
// pixel.
void expectRect(const UIRect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

// Top right, for example: the anchor is pixel (1280, 0), and the offset of -30 units each way
// moves the pivot corner to (1260, 20). Taking off the width of 200 gives x = 1060.
TEST_F(UILayoutTest, CornersCentreAndStretchScaleFromTheReferenceResolution) {
  struct Case {
    const char* name;
    Vector2 anchor, pivot, position, size;
    float x, y, w, h;  // expected screen pixels, origin top left
  };
  // 300x150 canvas units are 200x100 pixels; 30 units of margin are 20 pixels.
  const Case cases[] = {
      {"top left", {0, 1}, {0, 1}, {30, -30}, {300, 150}, 20, 20, 200, 100},
      {"top right", {1, 1}, {1, 1}, {-30, -30}, {300, 150}, 1060, 20, 200, 100},
      {"bottom left", {0, 0}, {0, 0}, {30, 30}, {300, 150}, 20, 600, 200, 100},
      {"bottom right", {1, 0}, {1, 0}, {-30, 30}, {300, 150}, 1060, 600, 200, 100},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, 540, 310, 200, 100},
      {"centre raised", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {300, 150}, 540, 210, 200, 100},
  };
  for (const Case& c : cases) {
    GameObject* go = element(c.name, canvas, c.anchor, c.anchor, c.pivot, c.position, c.size);
    expectRect(rectOf(go), c.x, c.y, c.w, c.h, c.name);
  }
  // Stretched over 1920x1080 units, a size of -60 leaves 1860x1020, which is 1240x680 pixels,
  // centred with 20 to spare on each side.
  GameObject* full = element("stretched", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -60});
  expectRect(rectOf(full), 20, 20, 1240, 680, "stretched with 30-unit margins");
}

// The panel covers pixels 440..840 by 260..460, so a 100-pixel badge in its top right corner
// starts at x = 740.
TEST_F(UILayoutTest, ChildrenFollowTheirParentsRectangleAndScale) {
  GameObject* panel = element("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
  GameObject* badge = element("badge", panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {150, 150});
  expectRect(rectOf(badge), 740, 260, 100, 100, "top right corner of the panel");
  // Scaling the panel to half about its centre halves the badge and pulls it inwards.
  panel->transform()->setLocalScale({0.5f, 0.5f, 1});
  expectRect(rectOf(panel), 540, 310, 200, 100, "scaled panel");
  // The right edge of the scaled panel is at 740, and the badge, now 50 wide, starts at 690.
  expectRect(rectOf(badge), 690, 310, 50, 50, "badge of the scaled panel");
}

// The child is active itself but goes with its hidden parent, and disabling the canvas takes out
// the element that was shown.
TEST_F(UILayoutTest, InactiveObjectsAndDisabledCanvasesAreLeftOut) {
  GameObject* shown = element("shown", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* hidden = element("hidden", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* child = element("child of hidden", hidden, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  hidden->SetActive(false);
  UIRect r;
  EXPECT_TRUE(UISystem::get().screenRect(shown, r));
  EXPECT_FALSE(UISystem::get().screenRect(hidden, r));
  EXPECT_FALSE(UISystem::get().screenRect(child, r));
  canvas->GetComponent<Canvas>()->setEnabled(false);
  EXPECT_FALSE(UISystem::get().screenRect(shown, r));
}

// The list runs from the lowest sortingOrder to the highest, so the canvas at 10 comes before the
// one at 20 although it was created later.
TEST_F(UILayoutTest, CanvasesDrawInSortingOrder) {
  GameObject* second = GameObject::Create("Overlay canvas");
  second->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* top = element("on top", second, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* under = element("under", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  canvas->GetComponent<Canvas>()->sortingOrder = 20;
  auto elements = UISystem::get().layout();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].object, top);
  EXPECT_EQ(elements[1].object, under);
}

}  // namespace

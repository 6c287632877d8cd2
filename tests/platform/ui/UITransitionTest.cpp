// Entrances: a piece of UI that slides, grows and fades in each time it is enabled, on real
// time, and can be pressed and focused all the while.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITransition.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A 300x150 button in the middle of a 1280x720 screen (two thirds of the reference), sliding
// in from 300 canvas units (200 pixels) to the left while it fades and grows.
class UITransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedW_ = Screen::width();
    savedH_ = Screen::height();
    Screen::setSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform());
    panel->AddComponent<RectTransform>()->sizeDelta = {600, 400};
    transition = panel->AddComponent<UITransition>();
    transition->duration = 0.3f;
    transition->slideFrom = {-300, 0};
    transition->fadeFrom = 0;
    transition->scaleFrom = 0.8f;
    buttonObject = GameObject::Create("Button");
    buttonObject->transform()->SetParent(panel->transform());
    buttonObject->AddComponent<RectTransform>()->sizeDelta = {300, 150};
    buttonObject->AddComponent<Image>();
    buttonObject->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
  }
  void TearDown() override {
    Time::setTimeScale(1);
    Screen::setSize(savedW_, savedH_);
  }
  const UIElement& laidOut() {
    layout = UISystem::get().layout();
    for (const UIElement& e : layout)
      if (e.object == buttonObject) return e;
    ADD_FAILURE() << "the button is not laid out";
    return layout.front();
  }

  Engine engine;
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* buttonObject = nullptr;
  UITransition* transition = nullptr;
  std::vector<UIElement> layout;
  int clicks = 0;
  int savedW_ = 0, savedH_ = 0;
};

TEST_F(UITransitionTest, SlidesGrowsAndFadesInOnRealTimeThenRestsInPlace) {
  Time::setTimeScale(0);  // a menu over a paused game still moves
  engine.step(kFrame);
  engine.step(kFrame);
  const UIElement& moving = laidOut();
  EXPECT_GT(moving.alpha, 0.0f);
  EXPECT_LT(moving.alpha, 0.8f);
  EXPECT_LT(moving.rect.center().x, 640 - 40) << "still on its way in from the left";
  EXPECT_LT(moving.rect.width, 200 - 4) << "still smaller than its full size";
  EXPECT_FALSE(transition->finished());

  for (int i = 0; i < 20; ++i) engine.step(kFrame);  // past 0.3 s
  EXPECT_TRUE(transition->finished());
  const UIElement& rest = laidOut();
  EXPECT_FLOAT_EQ(rest.alpha, 1.0f);
  EXPECT_NEAR(rest.rect.x, 540, 0.01f);
  EXPECT_NEAR(rest.rect.y, 310, 0.01f);
  EXPECT_NEAR(rest.rect.width, 200, 0.01f);

  // Enabled again, it comes in again.
  panel->SetActive(false);
  panel->SetActive(true);
  engine.step(kFrame);
  EXPECT_LT(laidOut().alpha, 0.5f);
}

TEST_F(UITransitionTest, TheControlCanBePressedAndFocusedWhileItMoves) {
  engine.step(kFrame);
  engine.step(kFrame);
  ASSERT_FALSE(transition->finished());
  // A tap where the button is drawn now reaches it.
  UISystem::get().tap(laidOut().rect.center());
  engine.step(kFrame);
  EXPECT_EQ(clicks, 1);
  ASSERT_FALSE(transition->finished());
  // So do Tab and Enter.
  UISystem::get().queueNavigation(NavigationCommand::Next);
  engine.step(kFrame);
  EXPECT_EQ(UISystem::get().navigation().focused(), buttonObject->GetComponent<Button>());
  UISystem::get().queueNavigation(NavigationCommand::Submit);
  engine.step(kFrame);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(transition->finished()) << "all of that happened before the entrance ended";
}

}  // namespace

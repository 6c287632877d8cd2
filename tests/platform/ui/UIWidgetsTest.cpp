/*
 * Checks UI widgets by calling their setters and Click() directly on components built in code or
 * loaded from JSON, with no input events and no layout. The fixture supplies a running Engine, and
 * the tests compare getters, return values and what listeners recorded. No test steps the engine,
 * so each effect checked has to happen inside the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Core.h"
#include "platform/core/SceneBuild.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using namespace engine;

namespace {

class UIWidgets : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(UIWidgets, FillAmountIsClampedWhetherSetInCodeOrInData) {
  auto* image = GameObject::Create("bar")->AddComponent<Image>();
  struct Case {
    float in, out;
  };
  // NaN compares false with every number, so a clamp written with plain comparisons can let it
  // through; the last case pins it to 0.
  for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.3f, 0.3f}, Case{1, 1}, Case{1.7f, 1},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    image->setFillAmount(c.in);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << "set " << c.in;
  }
  // The loading path has to apply the same limit: 2.5 in the data reads back as 1.
  GameObject* fromData = SceneBuild::instantiateJson(
      engine, R"({"name": "bar2", "components": [{"type": "Image", "imageType": 1, "fillAmount": 2.5}]})", "test");
  auto* loaded = fromData->GetComponent<Image>();
  EXPECT_EQ(loaded->imageType, Image::Type::Filled);
  EXPECT_FLOAT_EQ(loaded->fillAmount(), 1.0f);
}

TEST_F(UIWidgets, RemoveAllListenersKeepsTheSceneWiredCalls) {
  // The wired call finds its target by the id "panel", while Find below goes by the name "Panel".
  GameObject* root = SceneBuild::instantiateJson(engine, R"({
    "name": "Menu",
    "children": [
      {"id": "panel", "name": "Panel"},
      {"name": "Play", "components": [
        {"type": "Button", "onClick": [{"target": "panel", "method": "SetActive", "arg": false}]}]}
    ]})", "test");
  GameObject* panel = root->transform()->Find("Panel")->gameObject();
  auto* button = root->transform()->Find("Play")->gameObject()->GetComponent<Button>();
  // The two listeners add 1 and 10, so the sum tells which ran: 11 would mean that the removed one
  // was still there.
  int runtimeClicks = 0;
  button->onClick.AddListener([&] { ++runtimeClicks; });
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { runtimeClicks += 10; });
  EXPECT_TRUE(button->Click());
  EXPECT_FALSE(panel->activeSelf()) << "the scene-wired call must survive RemoveAllListeners";
  EXPECT_EQ(runtimeClicks, 10) << "only the listener added after the removal runs";
}

TEST_F(UIWidgets, ClickIsRefusedWhenTheButtonOrAnEnclosingGroupIsNotInteractable) {
  GameObject* group = GameObject::Create("group");
  auto* canvasGroup = group->AddComponent<CanvasGroup>();
  GameObject* go = GameObject::Create("button");
  go->transform()->SetParent(group->transform());
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Each lock is lifted before the next is tried, so each refusal has a single cause.
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  button->interactable = true;
  canvasGroup->interactable = false;
  EXPECT_FALSE(button->Click());
  canvasGroup->setEnabled(false);  // a disabled group no longer locks anything
  EXPECT_TRUE(button->Click());
  go->SetActive(false);
  EXPECT_FALSE(button->Click());
  // Of the four Click() calls only the third was accepted; the refused ones must not reach the
  // listener.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIWidgets, SliderClampsRoundsAndNotifiesOnlyRealChanges) {
  auto* slider = GameObject::Create("volume")->AddComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  slider->setValue(0.4f);
  slider->setValue(0.4f);  // unchanged: no call
  slider->setValue(5.0f);  // clamped to the maximum
  slider->setValue(-1.0f);
  slider->SetValueWithoutNotify(0.7f);
  // Five assignments leave three entries: the repeated 0.4 and the silent 0.7 add none, while 5
  // and -1 arrive already clamped to 1 and 0.
  EXPECT_EQ(heard, (std::vector<float>{0.4f, 1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // 3.6 rounds to 4, which is 4 / 10 = 0.4 of the new range.
  slider->setValue(3.6f);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
  EXPECT_FLOAT_EQ(heard.back(), 4.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);

  slider->onValueChanged.RemoveAllListeners();
  slider->setValue(9);
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(UIWidgets, CanvasGroupAlphasMultiplyAndDisabledGroupsDoNotCount) {
  GameObject* outer = GameObject::Create("outer");
  GameObject* inner = GameObject::Create("inner");
  inner->transform()->SetParent(outer->transform());
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = inner->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::groupAlpha(inner), 0.25f);
  b->setEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::groupAlpha(inner), 0.5f);
  // The inner group is still disabled, so the answer comes from the outer one alone.
  a->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::groupsBlockRaycasts(inner));
}

}  // namespace

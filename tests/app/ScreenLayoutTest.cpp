// The shipped screens laid out at common window sizes: no control a player can press sits over
// another one, so every tap and click lands where it looks as if it would; the words of the
// win dialog (the banner's reward rows, the time and best time, NEW BEST) do not run into each
// other; and no button's icon is drawn over its words.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

class ScreenLayoutTest : public GameRunFixture {
 public:
  void click(const std::string& path) {
    engine::GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << path;
    step(30);
  }
  void show(const std::string& path) {
    engine::GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
    step(30);
  }

 protected:
  /// The path of an object below its root ("Ui/Play").
  static std::string pathOf(engine::GameObject* o) {
    std::string path;
    for (engine::Transform* t = o->transform(); t; t = t->parent())
      path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
  }

  /// Pairs of pressable controls on screen whose rectangles overlap. A control counts when a
  /// press at its centre reaches it (one covered by a dialog does not).
  static std::string overlaps() {
    std::vector<engine::UIElement> layout = engine::UISystem::get().layout();
    struct Control {
      const engine::UIElement* element;
      engine::Component* handler;
    };
    std::vector<Control> controls;
    for (const engine::UIElement& e : layout) {
      if (e.rect.width <= 0 || e.rect.height <= 0 || e.alpha <= 0.01f) continue;
      engine::Component* handler = e.slider;
      if (auto* b = e.object->GetComponent<engine::Button>(); b && b->enabled()) handler = b;
      if (!handler) continue;
      if (engine::UILayout::hit(layout, e.rect.center()).handler != handler) continue;
      controls.push_back({&e, handler});
    }
    std::string out;
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const engine::UIRect& a = controls[i].element->rect;
        const engine::UIRect& b = controls[j].element->rect;
        bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        if (!apart)
          out += pathOf(controls[i].element->object) + " overlaps " + pathOf(controls[j].element->object) + "\n";
      }
    return out;
  }

  /// Pairs of shown texts whose words overlap. Without the fonts (headless) a line's width is
  /// taken as 0.6 of its font size a character, within its rectangle, placed by its alignment.
  static std::string wordsOverlapping() {
    struct Words {
      engine::GameObject* object;
      engine::UIRect box;
    };
    std::vector<Words> shown;
    for (const engine::UIElement& e : engine::UISystem::get().layout()) {
      auto* text = dynamic_cast<engine::Text*>(e.graphic);
      if (!text || text->text.empty() || e.alpha <= 0.01f) continue;
      shown.push_back({e.object, wordsBox(*text, e.rect, e.scale)});
    }
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const engine::UIRect& a = shown[i].box;
        const engine::UIRect& b = shown[j].box;
        bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        if (!apart) out += pathOf(shown[i].object) + " runs into " + pathOf(shown[j].object) + "\n";
      }
    return out;
  }

  /// Buttons on screen whose label's words run into the button's own icon (a check mark or a
  /// cross drawn over the first letter). Words are measured as wordsOverlapping() does.
  static std::string iconsOverWords() {
    const std::vector<engine::UIElement> layout = engine::UISystem::get().layout();
    auto shownElement = [&](engine::GameObject* o) -> const engine::UIElement* {
      for (const engine::UIElement& e : layout)
        if (e.object == o && e.alpha > 0.01f) return &e;
      return nullptr;
    };
    std::string out;
    for (const engine::UIElement& e : layout) {
      auto* button = e.object->GetComponent<engine::Button>();
      if (!button || e.alpha <= 0.01f) continue;
      engine::Transform* t = e.object->transform();
      engine::UIRect icon, words;
      bool hasIcon = false, hasWords = false;
      for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        const engine::UIElement* shown = child->activeInHierarchy() ? shownElement(child) : nullptr;
        if (!shown) continue;
        if (child->GetComponent<engine::Icon>()) {
          icon = shown->rect;
          hasIcon = true;
        }
        if (auto* text = child->GetComponent<engine::Text>(); text && !text->text.empty()) {
          words = wordsBox(*text, shown->rect, shown->scale);
          hasWords = true;
        }
      }
      if (!hasIcon || !hasWords) continue;
      bool apart = icon.x + icon.width <= words.x || words.x + words.width <= icon.x ||
                   icon.y + icon.height <= words.y || words.y + words.height <= icon.y;
      if (!apart) out += pathOf(e.object) + "\n";
    }
    return out;
  }

  /// Where a text's words are drawn in its rectangle: 0.6 of its font size a character (the
  /// fonts are not loaded headless), the longest line, placed by its alignment.
  static engine::UIRect wordsBox(const engine::Text& text, const engine::UIRect& rect, float scale) {
    const float size = text.fontSize * scale;
    float width = 0;
    for (size_t start = 0; start <= text.text.size();) {  // the longest line
      size_t end = text.text.find('\n', start);
      if (end == std::string::npos) end = text.text.size();
      width = std::max(width, 0.6f * size * static_cast<float>(end - start));
      start = end + 1;
    }
    width = std::min(width, rect.width);
    const float lines = 1 + static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n'));
    const float height = std::min(size * lines, rect.height);
    const int align = static_cast<int>(text.alignment);
    engine::UIRect box = rect;
    box.x += (rect.width - width) * static_cast<float>(align % 3) / 2;
    box.y += (rect.height - height) * static_cast<float>(align / 3) / 2;
    box.width = width;
    box.height = height;
    return box;
  }
};

// The win dialogs (a level's and the last level's) as a player sees them after a record: the
// banner's rows stay up behind them.
TEST_F(ScreenLayoutTest, TheWordsOfTheWinDialogDoNotRunIntoEachOther) {
  const int defaultWidth = engine::Screen::width(), defaultHeight = engine::Screen::height();
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1920, 1200}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::Screen::setSize(width, height);
    for (const std::string dialog : {"Canvas/LevelComplete", "Canvas/FinalComplete"}) {
      SCOPED_TRACE(dialog);
      eng->scenes().loadNow("GamePlay");
      step(2);
      for (const std::string& shown : {std::string("Canvas/LevelVictory"), dialog, dialog + "/NewBest"}) {
        ASSERT_NE(at(shown), nullptr) << shown;
        at(shown)->SetActive(true);
      }
      at(dialog + "/BestTime")->GetComponent<engine::Text>()->text = "TIME 12:02.23   BEST 11:02.20";
      at("Canvas/LineUpUi")->SetActive(false);
      step(30);
      EXPECT_EQ(wordsOverlapping(), "");
    }
  }
  engine::Screen::setSize(defaultWidth, defaultHeight);
  EXPECT_EQ(errors(), "");
}

TEST_F(ScreenLayoutTest, NoPressableControlSitsOverAnother) {
  struct Screen {
    const char* name;
    const char* scene;
    std::function<void(ScreenLayoutTest&)> open;  // from the scene as it loads
  };
  const std::vector<Screen> screens = {
      {"main menu", "CarMenu", [](ScreenLayoutTest&) {}},
      {"settings", "CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Settings"); }},
      {"store", "CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Store"); }},
      {"modes", "LevelSelection", [](ScreenLayoutTest&) {}},
      {"career levels", "LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/Career"); }},
      {"free levels", "LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/FreeMode"); }},
      {"stunt levels", "LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/CarStunt"); }},
      {"vehicles", "VehicleSelection", [](ScreenLayoutTest&) {}},
      {"driver line-up", "GamePlay", [](ScreenLayoutTest&) {}},
  };
  const int defaultWidth = engine::Screen::width(), defaultHeight = engine::Screen::height();
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1920, 1200}}) {
    engine::Screen::setSize(width, height);
    for (const Screen& s : screens) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(width) + "x" + std::to_string(height));
      eng->scenes().loadNow(s.scene);
      step(30);
      s.open(*this);
      EXPECT_EQ(overlaps(), "");
    }
  }
  engine::Screen::setSize(defaultWidth, defaultHeight);
  EXPECT_EQ(errors(), "");
}

// A button's words keep clear of its icon, on every screen and dialog with icon buttons.
TEST_F(ScreenLayoutTest, IconsKeepClearOfTheirButtonsWords) {
  struct Screen {
    const char* name;
    const char* scene;
    std::function<void(ScreenLayoutTest&)> open;  // from the scene as it loads
  };
  auto show = [](const char* path) { return [path](ScreenLayoutTest& t) { t.show(path); }; };
  const std::vector<Screen> screens = {
      {"consent", "Consent", [](ScreenLayoutTest&) {}},
      {"main menu", "CarMenu", [](ScreenLayoutTest&) {}},
      {"settings", "CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Settings"); }},
      {"store", "CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Store"); }},
      {"exit dialog", "CarMenu", show("Ui/Exit")},
      {"reset dialog", "CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/ResetProgress"); }},
      {"modes", "LevelSelection", [](ScreenLayoutTest&) {}},
      {"career levels", "LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/Career"); }},
      {"vehicles", "VehicleSelection", [](ScreenLayoutTest&) {}},
      {"driver line-up", "GamePlay", [](ScreenLayoutTest&) {}},
      {"pause", "GamePlay", show("Canvas/PauseMenu")},
      {"level complete", "GamePlay", show("Canvas/LevelComplete")},
      {"level failed", "GamePlay", show("Canvas/LevelFailed")},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    eng->scenes().loadNow(s.scene);
    step(30);
    s.open(*this);
    EXPECT_EQ(iconsOverWords(), "");
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace

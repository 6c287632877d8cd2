// The shipped screens laid out at common window sizes: no control a player can press sits over
// another one, so every tap and click lands where it looks as if it would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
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
};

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

}  // namespace

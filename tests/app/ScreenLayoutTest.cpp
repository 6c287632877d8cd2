// The shipped screens laid out at common window sizes: no control a player can press sits over
// another one, so every tap and click lands where it looks as if it would; the words of the
// win dialog (the banner's reward rows, the time and best time, NEW BEST) do not run into each
// other; and no button's icon is drawn over its words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "menus/PlayerSelection.h"
#include "platform/io/Screen.h"
#include "state/GameManager.h"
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
  void load(const std::string& scene, int frames) {
    eng->scenes().loadNow(scene);
    step(frames);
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

  /// What is wrong with the layout of the dialog whose panel is `boxPath`, as shown now: its
  /// rows (the words, buttons and icons drawn over the panel; things side by side make one row)
  /// each stand centred across the panel, and no empty band between two rows could hold two of
  /// its tallest rows (a hole in the panel). Words are measured as wordsOverlapping() does.
  /// Empty when all is well.
  static std::string dialogLayout(const std::string& boxPath) {
    const std::vector<engine::UIElement> layout = engine::UISystem::get().layout();
    engine::GameObject* boxObject = at(boxPath);
    size_t boxIndex = layout.size();
    for (size_t i = 0; i < layout.size(); ++i)
      if (layout[i].object == boxObject) boxIndex = i;
    if (boxIndex == layout.size()) return boxPath + " is not shown\n";
    const engine::UIRect box = layout[boxIndex].rect;
    struct Item {
      std::string name;
      engine::UIRect rect;
    };
    std::vector<Item> items;
    for (size_t i = boxIndex + 1; i < layout.size(); ++i) {  // drawn over the panel
      const engine::UIElement& e = layout[i];
      if (e.alpha <= 0.01f || e.rect.width <= 0 || e.rect.height <= 0) continue;
      bool inButton = false;  // a button's label and icon go with the button
      for (engine::Transform* t = e.object->transform()->parent(); t && !inButton; t = t->parent())
        inButton = t->gameObject()->GetComponent<engine::Button>() != nullptr;
      if (inButton) continue;
      engine::UIRect rect;
      auto* text = dynamic_cast<engine::Text*>(e.graphic);
      if (e.object->GetComponent<engine::Button>() || e.object->GetComponent<engine::Icon>())
        rect = e.rect;
      else if (text && !text->text.empty())
        rect = wordsBox(*text, e.rect, e.scale);
      else
        continue;
      const engine::Vector2 c = rect.center();
      if (c.x < box.x || c.x > box.x + box.width || c.y < box.y || c.y > box.y + box.height) continue;
      items.push_back({pathOf(e.object), rect});
    }
    if (items.empty()) return boxPath + " shows nothing\n";
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rect.y < b.rect.y; });
    struct Row {
      std::string names;
      float top, bottom, left, right;
    };
    std::vector<Row> rows;
    for (const Item& item : items) {
      const engine::UIRect& r = item.rect;
      if (!rows.empty() && r.y < rows.back().bottom) {
        Row& row = rows.back();
        row.names += ", " + item.name;
        row.bottom = std::max(row.bottom, r.y + r.height);
        row.left = std::min(row.left, r.x);
        row.right = std::max(row.right, r.x + r.width);
      } else {
        rows.push_back({item.name, r.y, r.y + r.height, r.x, r.x + r.width});
      }
    }
    std::string out;
    const float centre = box.x + box.width / 2;
    for (const Row& row : rows) {
      const float off = (row.left + row.right) / 2 - centre;
      if (std::fabs(off) > 0.02f * box.width)
        out += "the row " + row.names + " stands " + std::to_string(static_cast<int>(off)) + " px off the centre\n";
    }
    float tallest = 0;
    for (const Row& row : rows) tallest = std::max(tallest, row.bottom - row.top);
    for (size_t i = 1; i < rows.size(); ++i) {
      const float gap = rows[i].top - rows[i - 1].bottom;
      if (gap > 2 * tallest)
        out += "an empty band of " + std::to_string(static_cast<int>(gap)) + " px (the tallest row " +
               std::to_string(static_cast<int>(tallest)) + " px) between " + rows[i - 1].names + " and " + rows[i].names + "\n";
    }
    return out;
  }

  /// The shown title-style texts whose words stand in the top third of the screen, one a line.
  static std::string titlesAtTheTop() {
    std::string out;
    for (const engine::UIElement& e : engine::UISystem::get().layout()) {
      auto* text = dynamic_cast<engine::Text*>(e.graphic);
      if (!text || text->text.empty() || e.alpha <= 0.01f || text->fontStyle != engine::FontStyle::Title) continue;
      if (wordsBox(*text, e.rect, e.scale).center().y < engine::Screen::height() / 3.0f) out += text->text + "\n";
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

// Each dialog as the game brings it up: paused, lost on a level with a clock and on one without
// (where MORE TIME is not offered), won, the last level won, the exit question.
TEST_F(ScreenLayoutTest, TheDialogsRowsAreCentredWithNoHoleBetweenThem) {
  struct Dialog {
    const char* name;
    const char* box;
    std::function<void(ScreenLayoutTest&)> open;  // from the scene as it loads
  };
  auto level = [](CurrentMode mode, int number, std::function<void()> outcome) {
    return [=](ScreenLayoutTest& t) {
      GameManager::ResetToDefaults();
      GameManager::Instance().currentmode = mode;
      GameManager::Instance().CurrentLevel = number;
      t.load("GamePlay", 2);
      outcome();
    };
  };
  auto lose = [] { GameManager::Instance().GameLoose(0); };
  auto win = [] {
    for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
  };
  const std::vector<Dialog> dialogs = {
      {"pause", "Canvas/PauseMenu/Box", level(CurrentMode::CareerMode, 1, [] {
         at("Canvas/LineUpUi/Pause")->GetComponent<engine::Button>()->Click();
       })},
      {"lost with a clock", "Canvas/LevelFailed/Box", level(CurrentMode::CareerMode, 1, lose)},
      {"lost without a clock", "Canvas/LevelFailed/Box", level(CurrentMode::FreeMode, 1, lose)},
      {"won", "Canvas/LevelComplete/Box", level(CurrentMode::CareerMode, 1, win)},
      {"last level won", "Canvas/FinalComplete/Box", level(CurrentMode::CarStuntMode, 6, win)},
      {"exit question", "Ui/Exit/Box", [](ScreenLayoutTest& t) {
         t.load("CarMenu", 30);
         t.show("Ui/Exit");
       }},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    d.open(*this);
    const std::string dialog = std::string(d.box).substr(0, std::string(d.box).rfind('/'));
    for (int i = 0; i < 600 && !at(dialog)->activeInHierarchy(); ++i) step();
    step(30);  // its entrance is over
    EXPECT_EQ(dialogLayout(d.box), "");
  }
  EXPECT_EQ(errors(), "");
}

// Every screen says at its top what it is for: the menus' screens, the level grids, the shown
// car in vehicle selection, the driver line-up and the pause panel. The mode choice had none.
TEST_F(ScreenLayoutTest, EveryScreenSaysAtItsTopWhatItIs) {
  struct Screen {
    const char* scene;
    std::function<void(ScreenLayoutTest&)> open;  // from the scene as it loads
    const char* title;
  };
  const std::vector<Screen> screens = {
      {"CarMenu", [](ScreenLayoutTest&) {}, "STUNT CAR"},
      {"CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Settings"); }, "SETTINGS"},
      {"CarMenu", [](ScreenLayoutTest& t) { t.click("Ui/Store"); }, "COIN STORE"},
      {"LevelSelection", [](ScreenLayoutTest&) {}, "CHOOSE A MODE"},
      {"LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/Career"); }, "CAREER"},
      {"LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/FreeMode"); }, "FREE MODE"},
      {"LevelSelection", [](ScreenLayoutTest& t) { t.click("Canvas/Modes/CarStunt"); }, "CAR STUNT"},
      {"VehicleSelection", [](ScreenLayoutTest&) {}, "HATCH"},
      {"GamePlay", [](ScreenLayoutTest&) {}, "CHOOSE YOUR DRIVER"},
      {"GamePlay", [](ScreenLayoutTest& t) { t.click("Canvas/LineUpUi/Pause"); }, "PAUSED"},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.title);
    load(s.scene, 30);
    s.open(*this);
    EXPECT_NE(titlesAtTheTop().find(std::string(s.title) + "\n"), std::string::npos) << titlesAtTheTop();
  }
  EXPECT_EQ(errors(), "");
}

// Vehicle selection names the car it shows, so the cars can be told apart by more than their look.
TEST_F(ScreenLayoutTest, VehicleSelectionNamesEachCarItShows) {
  load("VehicleSelection", 30);
  auto* selection = named("Controller")->GetComponent<PlayerSelection>();
  ASSERT_NE(selection, nullptr);
  const std::vector<std::string> names = {"HATCH", "COUPE", "PICKUP", "MUSCLE", "BUGGY", "HATCH WHITE",
                                          "COUPE BLACK", "PICKUP SAND", "MUSCLE MAROON", "BUGGY TEAL"};
  ASSERT_EQ(selection->Players.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(titlesAtTheTop(), names[i] + "\n");
    if (i + 1 < names.size()) click("Canvas/Next");
  }
  for (size_t i = names.size() - 1; i > 0; --i) click("Canvas/Prev");
  EXPECT_EQ(titlesAtTheTop(), "HATCH\n");
  EXPECT_EQ(errors(), "");
}

// The HUD counts the chances by the word the failed dialog uses for them (+3 CHANCES, OUT OF
// CHANCES); it said LIVES.
TEST_F(ScreenLayoutTest, TheHudCallsTheChancesWhatTheFailedDialogDoes) {
  GameManager::Instance().currentmode = CurrentMode::FreeMode;
  load("GamePlay", 2);
  const std::string word = at("Canvas/Hud/ChancesLabel")->GetComponent<engine::Text>()->text;
  GameManager::Instance().GameLoose(0);
  for (int i = 0; i < 600 && !at("Canvas/LevelFailed")->activeInHierarchy(); ++i) step();
  ASSERT_TRUE(at("Canvas/LevelFailed")->activeInHierarchy());
  for (const char* path : {"Canvas/LevelFailed/ReviveChances/Label", "Canvas/LevelFailed/Reason"}) {
    const std::string said = at(path)->GetComponent<engine::Text>()->text;
    EXPECT_NE(said.find(word), std::string::npos) << path << " says " << said << ", the HUD " << word;
  }
  EXPECT_EQ(errors(), "");
}

// With no video to show, the failed dialog's rewarded option says AD NOT FOUND inside the
// dialog, clear of every button on screen; it was written below the dialog, over the line-up's
// SELECT button when the clock ran out in the line-up.
TEST_F(ScreenLayoutTest, AdNotFoundOnTheFailedDialogStaysInsideItClearOfTheButtons) {
  load("GamePlay", 2);  // no ad manager: no video is ever ready
  GameManager::Instance().GameLoose(0);
  for (int i = 0; i < 600 && !at("Canvas/LevelFailed")->activeInHierarchy(); ++i) step();
  step(30);
  click("Canvas/LevelFailed/ReviveChances");
  engine::UIRect box, words;
  const engine::UIElement* said = nullptr;
  const std::vector<engine::UIElement> layout = engine::UISystem::get().layout();
  for (const engine::UIElement& e : layout) {
    if (e.object == at("Canvas/LevelFailed/Box")) box = e.rect;
    auto* text = dynamic_cast<engine::Text*>(e.graphic);
    if (text && text->text == "AD NOT FOUND" && e.alpha > 0.01f) {
      said = &e;
      words = wordsBox(*text, e.rect, e.scale);
    }
  }
  ASSERT_NE(said, nullptr) << "AD NOT FOUND is not shown";
  EXPECT_TRUE(box.contains(words.x, words.y) && box.contains(words.x + words.width, words.y + words.height))
      << "the words stand outside the dialog";
  for (const engine::UIElement& e : layout) {
    if (!e.object->GetComponent<engine::Button>() || e.alpha <= 0.01f) continue;
    const engine::UIRect& b = e.rect;
    const bool apart = words.x + words.width <= b.x || b.x + b.width <= words.x || words.y + words.height <= b.y ||
                       b.y + b.height <= words.y;
    EXPECT_TRUE(apart) << "AD NOT FOUND is written over " << pathOf(e.object);
  }
  EXPECT_EQ(dialogLayout("Canvas/LevelFailed/Box"), "");
}

}  // namespace

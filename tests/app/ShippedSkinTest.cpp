// The UI skin on the shipped screens: every canvas of every shipped scene is skinned, every
// button and every styled image takes a style its skin has, every icon exists and takes its
// colour from the palette, the game's title stands in the display font on the splash and the
// main menu, and screens open with short entrances that leave the controls live.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/io/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISkin.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITransition.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

using engine::GameObject;

// Scene names are the stems of the .json files in the content's scenes folder, so
// scenes/CarMenu.json gives "CarMenu" and a scene added there joins the tests that loop over this
// list with no edit here. Directory iteration has no specified order; the sort keeps the run and
// its failure messages repeatable.
std::vector<std::string> shippedScenes(const std::string& contentDir) {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "scenes"))
    if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Climbs from the object to its root, putting each parent's name in front: "Close", then
// "StorePanel/Close", then "Ui/StorePanel/Close". The slash is added only once something is in the
// path, so a root gives its bare name.
std::string pathOf(const GameObject* o) {
  std::string path;
  for (const engine::Transform* t = o->transform(); t; t = t->parent())
    path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  return path;
}

// The canvas an object is laid out on: the nearest one on it or above it.
const engine::Canvas* canvasOf(const GameObject* o) {
  // The walk starts at the object itself, so a canvas nested in another answers for its own
  // children. Null means no canvas up to the root.
  for (const engine::Transform* t = o->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) return c;
  return nullptr;
}

class ShippedSkinTest : public GameRunFixture {
 protected:
  std::string contentDir() const { return eng->assets().contentDir(); }
  void open(const std::string& scene) {
    eng->scenes().loadNow(scene);
    // A single frame, because the curtain test measures the cover right after opening; more frames
    // here would eat into the lift it wants to catch.
    step(1);
  }
  // Down and up are queued in separate frames, so one press advances the game by two steps.
  void press(engine::KeyCode key) {
    engine::Input::get().queue(engine::InputEvent::keyDown(key));
    step();
    engine::Input::get().queue(engine::InputEvent::keyUp(key));
    step();
  }
  // Reads the alpha from the laid-out elements, not from a component. An object missing from the
  // layout gives 0, the same as a fully transparent one.
  float drawnAlpha(const GameObject* o) {
    for (const engine::UIElement& e : engine::UISystem::get().layout())
      if (e.object == o) return e.alpha;
    return 0;
  }
};

TEST_F(ShippedSkinTest, EveryScreenIsSkinnedAndNamesOnlyStylesAndIconsItsSkinHas) {
  std::vector<std::string> scenes = shippedScenes(contentDir());
  // Without a minimum, an empty scenes folder would let the loop below pass having checked
  // nothing.
  ASSERT_GE(scenes.size(), 6u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    eng->scenes().loadNow(scene);
    int buttons = 0;
    for (GameObject* o : engine::loadedObjects(true)) {
      const std::string where = scene + ": " + pathOf(o);
      if (auto* c = o->GetComponent<engine::Canvas>()) {
        ASSERT_NE(c->skin, nullptr) << where << ": a canvas without a skin";
      }
      const engine::Canvas* canvas = canvasOf(o);
      const engine::UISkin* skin = canvas ? canvas->skin.get() : nullptr;
      auto* image = o->GetComponent<engine::Image>();
      // A style named by the sprite wins over the image's own, which counts only when there is no
      // sprite or the sprite names none. Objects without an image get an empty style and skip the
      // lookup.
      std::string style = image ? (image->sprite && !image->sprite->style.empty() ? image->sprite->style : image->style) : "";
      if (!style.empty()) {
        // Has to be an ASSERT: the next line dereferences the skin, which is null for an object
        // under no canvas.
        ASSERT_NE(skin, nullptr) << where;
        EXPECT_NE(skin->style(style), nullptr) << where << ": no style \"" << style << "\" in skin " << skin->name();
      }
      if (o->GetComponent<engine::Button>()) {
        ++buttons;
        ASSERT_NE(image, nullptr) << where << ": a button with nothing to draw";
        EXPECT_FALSE(style.empty()) << where << ": a button outside the skin";
      }
      if (auto* icon = o->GetComponent<engine::Icon>()) {
        EXPECT_NE(engine::IconLibrary::find(icon->icon), nullptr) << where << ": no icon \"" << icon->icon << "\"";
        // An icon may leave its tone empty; only a named tone must be in the palette.
        if (!icon->tone.empty()) {
          ASSERT_NE(skin, nullptr) << where;
          EXPECT_EQ(skin->palette.count(icon->tone), 1u) << where << ": no colour \"" << icon->tone << "\" in the palette";
        }
      }
    }
    if (scene != "SplashScreen") EXPECT_GT(buttons, 0) << "every screen but the splash has buttons";
  }
}

TEST_F(ShippedSkinTest, TheSplashAndTheMainMenuShowTheTitleInTheDisplayFont) {
  for (const char* scene : {"SplashScreen", "CarMenu"}) {
    SCOPED_TRACE(scene);
    open(scene);
    const engine::Text* title = nullptr;
    // Found by its exact text, so rewording the title on either screen fails here. With several
    // matches the last one is kept.
    for (GameObject* o : engine::loadedObjects(false))
      if (auto* t = o->GetComponent<engine::Text>(); t && t->text == "STUNT CAR") title = t;
    ASSERT_NE(title, nullptr) << "the game's name is on screen";
    EXPECT_EQ(title->fontStyle, engine::FontStyle::Title);
    EXPECT_GE(title->fontSize, 100);
    const engine::UISkin* skin = canvasOf(title->gameObject())->skin.get();
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->titleFont.empty());
    const std::string font = engine::Files::Join(contentDir(), skin->titleFont);
    EXPECT_TRUE(engine::Files::Exists(font)) << font;
    // The font's licence travels with it.
    EXPECT_TRUE(engine::Files::Exists(engine::Files::Join(contentDir(), "fonts/LICENSE-LeagueSpartan.txt")));
  }
}

TEST_F(ShippedSkinTest, TheMainMenuOpensBehindALiftingCurtainAndTakesKeysAtOnce) {
  open("CarMenu");
  GameObject* cover = at("Curtain/Cover");
  ASSERT_NE(cover, nullptr);
  auto* curtain = cover->GetComponent<engine::UITransition>();
  ASSERT_NE(curtain, nullptr);
  EXPECT_GT(drawnAlpha(cover), 0.5f) << "the new screen starts covered";
  // Keys work straight away: the first key shows the focus on PLAY, Enter presses it, while the
  // curtain still lifts.
  press(engine::KeyCode::Tab);
  ASSERT_EQ(engine::UISystem::get().navigation().focused(), at("Ui/Play")->GetComponent<engine::Button>());
  press(engine::KeyCode::Return);
  EXPECT_TRUE(at("Ui/Loading")->activeInHierarchy()) << "PLAY was pressed";
  // The two presses took four frames, so an unfinished curtain here proves the keys were accepted
  // during the lift.
  EXPECT_FALSE(curtain->finished());
  EXPECT_GT(drawnAlpha(cover), 0.0f);
}

TEST_F(ShippedSkinTest, EveryEntranceOnEveryScreenIsOverWithinHalfASecond) {
  for (const std::string& scene : shippedScenes(contentDir())) {
    SCOPED_TRACE(scene);
    open(scene);
    runFor(0.5f);
    for (GameObject* o : engine::loadedObjects(false))
      if (auto* t = o->GetComponent<engine::UITransition>(); t && t->isActiveAndEnabled())
        EXPECT_TRUE(t->finished()) << pathOf(o);
    // Scenes without a curtain skip this check, and a cover that is no longer laid out passes it
    // with alpha 0.
    if (GameObject* cover = at("Curtain/Cover")) EXPECT_LT(drawnAlpha(cover), 0.01f) << "the curtain is gone";
  }
}

}  // namespace

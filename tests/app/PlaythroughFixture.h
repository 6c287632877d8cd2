#pragma once
// The shipped game played headless the way a player does: buttons tapped where the screen
// layout shows them (through the UI's pointer handling), a finger held on the on-screen
// controls, the driver picked in the line-up and walked to the car, and the saved file read back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "gameplay/DriveVehicle.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "state/SaveLoad.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

class PlaythroughTest : public testsupport::GameRunFixture {
 protected:
  using GameObject = engine::GameObject;
  using Input = engine::Input;
  void TearDown() override {
    Input::controls().releaseAll();
    Input::controls().setStick({0, 0});
    GameRunFixture::TearDown();
  }

  /// Steps frames until `done` holds or `seconds` of frames have run; returns `done()`.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step();
    return done();
  }
  bool sceneIs(const std::string& name) const { return eng->scenes().activeSceneName() == name; }
  /// Taps the button at `path` where the screen shows it, through the UI's pointer handling,
  /// and runs the frame that handles the tap.
  void tap(const std::string& path) {
    engine::Vector2 centre;
    ASSERT_TRUE(onScreen(path, centre));
    engine::UISystem::get().tap(centre);
    step();
  }
  /// Puts finger `finger` down on the button at `path` and keeps it there.
  void hold(const std::string& path, int finger) {
    engine::Vector2 centre;
    ASSERT_TRUE(onScreen(path, centre));
    engine::UISystem::get().queuePointer({engine::PointerEvent::Kind::Down, finger, centre});
    heldAt_ = centre;
  }
  void lift(int finger) { engine::UISystem::get().queuePointer({engine::PointerEvent::Kind::Up, finger, heldAt_}); }
  /// The centre of the button at `path` in the current layout; fails unless the button is shown
  /// there and nothing covers that point.
  ::testing::AssertionResult onScreen(const std::string& path, engine::Vector2& centre) {
    GameObject* o = at(path);
    if (!o) return ::testing::AssertionFailure() << "no " << path;
    if (!o->activeInHierarchy()) return ::testing::AssertionFailure() << path << " is not shown";
    auto* button = o->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return ::testing::AssertionFailure() << path << " is no interactable button";
    engine::UIRect rect;
    if (!engine::UISystem::get().screenRect(o, rect)) return ::testing::AssertionFailure() << path << " is not laid out";
    centre = rect.center();
    const std::vector<engine::UIElement> layout = engine::UISystem::get().layout();  // hit points into it
    engine::UIHit hit = engine::UILayout::hit(layout, centre);
    if (hit.handler != button)
      return ::testing::AssertionFailure() << path << " is covered by "
                                           << (hit.element ? hit.element->object->name() : std::string("nothing"));
    return ::testing::AssertionSuccess();
  }
  static bool shown(const std::string& path) {
    GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  /// In the gameplay scene: picks the first driver in the line-up, walks the driver into the
  /// car's door zone on the on-screen stick and waits until the driver is seated.
  void boardTheCar(_GameController* level) {
    ASSERT_TRUE(shown("Canvas/LineUpUi"));
    tap("Canvas/LineUpUi/Select");
    step();
    GameObject* driver = at("DriverA");
    ASSERT_TRUE(driver->activeSelf());
    EXPECT_FALSE(shown("LineUp"));
    auto* drive = driver->GetComponent<DriveVehicle>();
    Input::controls().setStick({1, 0});
    ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8)) << "the driver reached the door";
    Input::controls().setStick({0, 0});
    ASSERT_TRUE(runUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }, 15)) << "seated";
    step();
    EXPECT_TRUE(level->CountdownStarted);
    EXPECT_EQ(driver->transform()->parent(), level->player->transform()) << "the driver rides in the car";
  }
  /// Coins of the level whose model was hidden by a pick-up.
  static int pickedCoins(const std::string& levelName) {
    int picked = 0;
    GameObject* root = at(levelName);
    for (GameObject* o : engine::loadedObjects(true))
      if (o->CompareTag("Coin") && o->transform()->IsChildOf(root->transform()) && !o->transform()->GetChild(0)->gameObject()->activeSelf())
        ++picked;
    return picked;
  }
  /// The gameplay scene set up for `level` of `mode` with car `car`, as level selection and
  /// vehicle selection leave the game state; returns its level controller.
  _GameController* startLevel(CurrentMode mode, int level, int car = 0) {
    GameManager& game = GameManager::Instance();
    game.currentmode = mode;
    game.CurrentLevel = level;
    game.CurrentPlayer = car;
    eng->scenes().loadNow("GamePlay");
    step(2);
    return GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  }
  engine::Vector2 heldAt_{0, 0};
  nlohmann::json savedFile() const {
    std::ifstream in(dir / SaveLoad::kFileName);
    return nlohmann::json::parse(in);
  }
};

// Kill zones a player can read: most levels run over a lake, and in at least one level of each
// mode the road crosses its gaps over a void instead: no water anywhere in the level, the kill
// zone a dark floor far below the road, and a car that drops off the road falls into it and
// loses a chance.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/_GameController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameManager.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

struct Below {
  bool water = false;
  std::vector<engine::GameObject*> voids;
};

// What lies under a level: a kill zone drawn with water, or one drawn with the void's dark.
Below belowLevel(engine::GameObject* level) {
  Below b;
  for (engine::GameObject* o : engine::loadedObjects(true)) {
    if (!o->CompareTag("GameOver") || !o->transform()->IsChildOf(level->transform())) continue;
    for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      const auto m = r->sharedMaterial();
      if (m && m->name() == "Water") b.water = true;
      if (m && m->name() == "Void") b.voids.push_back(o);
    }
  }
  return b;
}

class VoidKillZoneTest : public GameRunFixture {
 protected:
  _GameController* load(CurrentMode mode, int level) {
    GameManager& game = GameManager::Instance();
    game.currentmode = mode;
    game.CurrentLevel = level;
    eng->scenes().loadNow("GamePlay");
    step(2);
    return engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  }
};

TEST_F(VoidKillZoneTest, EachModeHasALevelOverAVoidWhoseDropKills) {
  for (CurrentMode mode : {CurrentMode::CareerMode, CurrentMode::FreeMode, CurrentMode::CarStuntMode}) {
    SCOPED_TRACE(static_cast<int>(mode));
    int voidLevel = 0;
    for (int n = 1; n <= 6 && !voidLevel; ++n) {
      _GameController* level = load(mode, n);
      Below below = belowLevel(level->Levels[n - 1].LevelObject.get());
      if (below.voids.empty()) {
        EXPECT_TRUE(below.water) << "level " << n << " has neither water nor a void under it";
        continue;
      }
      voidLevel = n;
      EXPECT_FALSE(below.water) << "a void level has no lake";
      // Far below every point of the route, and under all of it.
      engine::GameObject* zone = below.voids[0];
      auto* box = zone->GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger);
      const engine::Vector3 c = zone->transform()->position(), half = zone->transform()->lossyScale() * 0.5f;
      auto* route = level->Levels[n - 1].LevelObject->GetComponent<LevelRoute>();
      ASSERT_NE(route, nullptr);
      float lowest = 1e9f;
      bool jumps = false;
      for (size_t i = 0; i < route->Points.size(); ++i) {
        engine::Vector3 p = route->worldPosition(i);
        lowest = std::min(lowest, p.y);
        jumps |= route->Points[i].Airborne;
        EXPECT_LT(std::fabs(p.x - c.x), half.x) << "route point " << i << " is not over the void";
        EXPECT_LT(std::fabs(p.z - c.z), half.z) << "route point " << i << " is not over the void";
      }
      EXPECT_TRUE(jumps) << "the route crosses a gap over the void";
      EXPECT_GT(lowest - (c.y + half.y), 40.0f) << "a drop, not a step";

      // Off the road at the first route point 30 m out to the side: the car falls and a chance goes.
      auto* presentation = level->GetComponent<GamePlayController>();
      engine::GameObject* car = level->player.get();
      ASSERT_NE(car, nullptr);
      const int chances = presentation->Chances;
      engine::Vector3 off = route->worldPosition(0) + engine::Vector3(60, 2, 0);
      car->transform()->setPosition(off);
      if (auto* body = car->GetComponent<engine::Rigidbody>()) body->setVelocity({0, 0, 0});
      bool fell = false;
      for (int i = 0; i < 60 * 8 && !fell; ++i) {
        step();
        fell = presentation->Chances < chances;
      }
      EXPECT_TRUE(fell) << "dropping into the void costs a chance";
    }
    EXPECT_GT(voidLevel, 0) << "no level of this mode runs over a void";
  }
}

}  // namespace

// Kill zones a player can read: most levels run over a lake, and in at least one level of each
// mode the road crosses its gaps over a void instead: no water anywhere in the level, the kill
// zone a dark floor far below the road, and a car that drops off the road falls into it and
// loses a chance. Where the land ends over the void, the edge reads as one: a rock face down the
// cliff and a rim standing on its top, wherever a car or the eye meets the shore.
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

// The world box of a renderer's built-in box.
struct Aabb {
  engine::Vector3 lo{1e9f}, hi{-1e9f};
  bool contains(engine::Vector3 p) const {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};
Aabb boxOf(engine::GameObject* o) {
  Aabb b;
  const engine::Matrix4 m = o->transform()->localToWorldMatrix();
  for (int k = 0; k < 8; ++k) {
    const engine::Vector3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
    const engine::Vector3 p(m * engine::Vector4(corner, 1));
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

struct VoidLevel {
  CurrentMode mode;
  int level;
};
class VoidEdgeTest : public VoidKillZoneTest, public ::testing::WithParamInterface<VoidLevel> {};

// From every route point, looking out over the void along each axis, the first land met has a
// rock face below its edge (drawn in the cliff's rock, from the top down most of the cliff) and
// a rim standing on the edge above the land's top.
TEST_P(VoidEdgeTest, TheLandEndsInACliffFaceWithARimAlongItsTop) {
  const VoidLevel& c = GetParam();
  _GameController* level = load(c.mode, c.level);
  engine::GameObject* root = level->Levels[c.level - 1].LevelObject.get();
  ASSERT_FALSE(belowLevel(root).voids.empty()) << "a level over the void";
  std::vector<Aabb> land, faces, standing;
  for (engine::GameObject* o : engine::loadedObjects(true)) {
    if (!o->transform()->IsChildOf(root->transform())) continue;
    auto* r = o->GetComponent<engine::MeshRenderer>();
    if (!r || r->model || r->mesh != "box") continue;
    const auto m = r->sharedMaterial();
    if (o->name().rfind("Shore", 0) == 0) land.push_back(boxOf(o));
    else if (m && m->name() == "Cliff") faces.push_back(boxOf(o));
    else standing.push_back(boxOf(o));
  }
  ASSERT_EQ(land.size(), 4u) << "four shores round the void";
  float top = land[0].hi.y;
  for (const Aabb& b : land) EXPECT_NEAR(b.hi.y, top, 0.01f) << "the shores are one height";
  auto* route = root->GetComponent<LevelRoute>();
  ASSERT_NE(route, nullptr);
  const engine::Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  int looked = 0;
  for (size_t i = 0; i < route->Points.size(); i += 5) {
    const engine::Vector3 from = route->worldPosition(i);
    for (const engine::Vector3& d : axes) {
      // Where the look along d first enters land (the boxes are square to the axes).
      float nearest = 1e9f;
      for (const Aabb& b : land) {
        const float across = d.x != 0 ? from.z : from.x;
        const float lo = d.x != 0 ? b.lo.z : b.lo.x, hi = d.x != 0 ? b.hi.z : b.hi.x;
        if (across < lo || across > hi) continue;
        const float entry = d.x > 0 ? b.lo.x - from.x : d.x < 0 ? from.x - b.hi.x : d.z > 0 ? b.lo.z - from.z : from.z - b.hi.z;
        if (entry > 0) nearest = std::min(nearest, entry);
      }
      ASSERT_LT(nearest, 1e8f) << "route point " << i << " sees no shore that way";
      const engine::Vector3 edge(from.x + d.x * nearest, top, from.z + d.z * nearest);
      ++looked;
      auto covered = [](const std::vector<Aabb>& boxes, engine::Vector3 p) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Aabb& b) { return b.contains(p); });
      };
      const engine::Vector3 outside = edge - d * 0.1f;  // just off the edge, over the void
      EXPECT_TRUE(covered(faces, outside - engine::Vector3(0, 1, 0)) && covered(faces, outside - engine::Vector3(0, 30, 0)))
          << "no rock face under the edge at " << edge.x << ", " << edge.z << " (route point " << i << ")";
      EXPECT_TRUE(covered(standing, edge + d * 0.3f + engine::Vector3(0, 0.3f, 0)))
          << "no rim on the edge at " << edge.x << ", " << edge.z << " (route point " << i << ")";
    }
  }
  EXPECT_GT(looked, 0);
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, VoidEdgeTest,
                         ::testing::Values(VoidLevel{CurrentMode::CareerMode, 4}, VoidLevel{CurrentMode::FreeMode, 4},
                                           VoidLevel{CurrentMode::CarStuntMode, 3}),
                         [](const ::testing::TestParamInfo<VoidLevel>& info) {
                           return std::string(info.param.mode == CurrentMode::CareerMode ? "Career"
                                              : info.param.mode == CurrentMode::FreeMode ? "Free" : "Stunt") +
                                  std::to_string(info.param.level);
                         });

}  // namespace

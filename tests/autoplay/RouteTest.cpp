// The bot's route: the level's own LevelRoute placed with the level, or the objectives' finish
// points with each checkpoint put in the leg it lengthens least; the speed each stop allows
// through a corner; finding a position on the line.
#include <gtest/gtest.h>

#include "autoplay/Route.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/Level_Data.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

using autoplay::Route;
using autoplay::RouteStop;
using engine::GameObject;
using engine::Vector3;

class RouteTest : public ::testing::Test {
 protected:
  GameObject* place(const char* name, Vector3 at, GameObject* parent = nullptr, const char* tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    o->transform()->setPosition(at);
    o->setTag(tag);
    return o;
  }
  engine::Engine engine_;
};

TEST_F(RouteTest, WithoutALevelRouteItRunsThroughTheFinishPointsWithEachCheckpointInTheLegItShortensLeast) {
  GameObject* root = place("Level", {0, 0, 0});
  Level_Data level;
  level.LevelObject = root;
  level.Objectives.push_back({place("Gate", {0, 0, 100}, root), "Through the gate"});
  level.Objectives.push_back({place("Finish", {100, 0, 100}, root), "To the finish"});
  level.Objectives.push_back({nullptr, "An objective without a place"});
  place("CheckPointB", {50, 0, 101}, root, "CheckPoint");
  place("CheckPointA", {1, 0, 50}, root, "CheckPoint");

  const Route r = Route::ofLevel(level, nullptr, {0, 0, -5});
  ASSERT_EQ(r.stops().size(), 5u);
  EXPECT_FALSE(r.fromLevel());
  const Vector3 want[] = {{0, 0, -5}, {1, 0, 50}, {0, 0, 100}, {50, 0, 101}, {100, 0, 100}};
  for (size_t i = 0; i < 5; ++i) EXPECT_LT(glm::length(r.stops()[i].position - want[i]), 1e-4f) << "stop " << i;
}

TEST_F(RouteTest, TheLevelsOwnRouteIsUsedAndMovesWithTheLevel) {
  GameObject* root = place("Level", {10, 2, 0});
  auto* route = root->AddComponent<LevelRoute>();
  route->Points = {{{0, 0, 0}, 0, false, false}, {{0, 0, 40}, 60, true, false}, {{0, 5, 80}, 0, false, true}};
  Level_Data level;
  level.LevelObject = root;
  level.Objectives.push_back({place("Finish", {0, 0, 500}), ""});
  const Route r = Route::ofLevel(level, route, {0, 0, 0});
  ASSERT_TRUE(r.fromLevel());
  ASSERT_EQ(r.stops().size(), 3u);
  EXPECT_LT(glm::length(r.stops()[1].position - Vector3(10, 2, 40)), 1e-4f);
  EXPECT_EQ(r.stops()[1].speed, 60);
  EXPECT_TRUE(r.stops()[1].nitro);
  EXPECT_TRUE(r.stops()[2].airborne);
}

TEST(Route, ACornerLimitsTheSpeedOnlyWhereTheLevelGivesNone) {
  struct Case {
    const char* what;
    Vector3 after;       // the stop after the corner at (0, 0, L)
    float leg;           // L, and the length of the leg after it
    float levelSpeed;    // speed the level gives at the corner
    bool airborne;
    float lowest, highest;  // km/h allowed at the corner (0, 0: no limit)
  } cases[] = {
      {"straight on", {0, 0, 1}, 50, 0, false, 0, 0},
      {"straight on over a crest", {0, 0.3f, 1}, 50, 0, false, 0, 0},
      {"a right angle on long legs", {1, 0, 0}, 100, 0, false, 65, 75},
      {"a right angle on short legs: the slowest corner", {1, 0, 0}, 8, 0, false, 30, 30},
      {"a hairpin", {0, 0, -1}, 50, 0, false, 30, 30},
      {"the level's speed stands", {1, 0, 0}, 100, 45, false, 45, 45},
      {"no corner while flying", {1, 0, 0}, 100, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    const Vector3 corner{0, 0, c.leg};
    const Route r({RouteStop{{0, 0, 0}}, RouteStop{corner, c.levelSpeed, false, c.airborne},
                   RouteStop{corner + glm::normalize(c.after) * c.leg}});
    EXPECT_GE(r.cornerSpeed(1), c.lowest) << c.what;
    EXPECT_LE(r.cornerSpeed(1), c.highest) << c.what;
  }
}

TEST(Route, APositionIsFoundOnTheNearestLegOfTheOnesSearched) {
  const Route r({RouteStop{{0, 0, 0}}, RouteStop{{0, 0, 100}}, RouteStop{{100, 0, 100}}, RouteStop{{100, 0, 0}}});
  EXPECT_FLOAT_EQ(r.length(), 300);
  const autoplay::RoutePlace p = r.locate({60, 0, 97}, 0, 2);
  EXPECT_EQ(p.leg, 1u);
  EXPECT_NEAR(p.distance, 160, 1e-3);
  EXPECT_NEAR(p.offset, 3, 1e-3);
  // Searching the last leg only, the same point is placed there.
  EXPECT_EQ(r.locate({60, 0, 97}, 2, 2).leg, 2u);
  EXPECT_LT(glm::length(r.pointAt(250) - Vector3(100, 0, 50)), 1e-3f);
  EXPECT_EQ(r.stopAfter(150), 2u);
  EXPECT_EQ(r.stopBefore(150), 1u);
}

}  // namespace

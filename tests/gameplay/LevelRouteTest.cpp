/*
 * Checks that a route's points are stored relative to the level object and turned into world
 * positions through its transform, and that validation returns an empty string for a usable route
 * and a message for one that is too short.
 */
#include <gtest/gtest.h>

#include "gameplay/LevelRoute.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

TEST(LevelRoute, PointsFollowTheLevelRoot) {
  engine::Engine engine;
  engine::GameObject* level = engine::GameObject::Create("Level");
  level->transform()->setPosition({100, 5, 0});
  auto* route = level->AddComponent<LevelRoute>();
  route->Points = {RoutePoint{{0, 0, 0}}, RoutePoint{{0, 0, 50}, 80}};
  EXPECT_EQ(route->validate(), "");
  // The root at (100, 5, 0) plus the local point (0, 0, 50) gives (100, 5, 50).
  engine::Vector3 p = route->worldPosition(1);
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 5);
  EXPECT_FLOAT_EQ(p.z, 50);
}

TEST(LevelRoute, RefusesARouteOfOnePoint) {
  engine::Engine engine;
  auto* route = engine::GameObject::Create("Level")->AddComponent<LevelRoute>();
  route->Points = {RoutePoint{}};
  EXPECT_NE(route->validate().find("at least two points"), std::string::npos);
}

}  // namespace

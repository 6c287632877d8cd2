// The world round each shipped level, as the gameplay scene sets it up: scenery and terrain
// beside the whole route, kept clear of the road the bot drives and of every trigger on it,
// drawn in one shared material and marked static so it batches, with no colliders; and the
// three skies, each with fog of its own colour and reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/_GameController.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "gameplay/TyreSmoke.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkyLighting.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A piece's plan on the ground: a rectangle turned by the object's heading.
struct Footprint {
  Vector2 centre;
  Vector2 axis[2];  // unit
  float half[2];

  // Distance in metres from a point to the rectangle (0 inside).
  float distance(Vector2 p) const {
    Vector2 d = p - centre;
    float out = 0;
    for (int i = 0; i < 2; ++i) {
      float e = std::max(0.0f, std::fabs(glm::dot(d, axis[i])) - half[i]);
      out += e * e;
    }
    return std::sqrt(out);
  }
  // Separating axes: two turned rectangles overlap unless one of their four axes parts them.
  bool overlaps(const Footprint& o, float margin) const {
    for (const Footprint* f : {this, &o})
      for (const Vector2& a : f->axis) {
        float reach = margin;
        for (const Footprint* g : {this, &o})
          for (int i = 0; i < 2; ++i) reach += g->half[i] * std::fabs(glm::dot(g->axis[i], a));
        if (std::fabs(glm::dot(o.centre - centre, a)) > reach) return false;
      }
    return true;
  }
};

// The plan of a local box (centre, size) under a transform.
Footprint footprintOf(const engine::Matrix4& m, Vector3 centre, Vector3 size) {
  Footprint f;
  Vector3 c(m * engine::Vector4(centre, 1));
  f.centre = {c.x, c.z};
  for (int i = 0; i < 2; ++i) {
    Vector3 column(m[i == 0 ? 0 : 2]);
    Vector2 flat(column.x, column.z);
    float len = glm::length(flat);
    f.axis[i] = len > 1e-6f ? flat / len : Vector2(i == 0 ? 1 : 0, i == 0 ? 0 : 1);
    f.half[i] = len * (i == 0 ? size.x : size.z) / 2;
  }
  return f;
}

bool isScenery(const engine::MeshRenderer& r) {
  if (!r.model) return false;
  const std::string& name = r.model->name();
  return name.rfind("models/scenery/", 0) == 0 || name.rfind("models/terrain/", 0) == 0;
}

struct LevelCase {
  CurrentMode mode;
  int level;
};

class ShippedSceneryTest : public GameRunFixture, public ::testing::WithParamInterface<LevelCase> {
 protected:
  GameObject* loadLevel() {
    GameManager& game = GameManager::Instance();
    game.currentmode = GetParam().mode;
    game.CurrentLevel = GetParam().level;
    eng->scenes().loadNow("GamePlay");
    step(2);
    auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
    return level->Levels[static_cast<size_t>(GetParam().level - 1)].LevelObject.get();
  }
};

TEST_P(ShippedSceneryTest, StandsBesideTheRouteClearOfItAndOfEveryTrigger) {
  GameObject* root = loadLevel();
  ASSERT_NE(root, nullptr);
  auto* route = root->GetComponent<LevelRoute>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(errors(), "");

  std::vector<std::pair<std::string, Footprint>> scenery;
  std::vector<std::pair<std::string, Footprint>> triggers;
  std::set<std::string> kinds;
  std::set<const engine::Material*> materials;
  for (GameObject* o : engine::loadedObjects(false)) {
    if (!o->transform()->IsChildOf(root->transform())) continue;
    const engine::Matrix4 m = o->transform()->localToWorldMatrix();
    if (auto* box = o->GetComponent<engine::BoxCollider>(); box && box->isTrigger && !o->CompareTag("GameOver"))
      triggers.emplace_back(o->name(), footprintOf(m, box->center, box->size));
    auto* r = o->GetComponent<engine::MeshRenderer>();
    if (!r || !isScenery(*r)) continue;
    auto mesh = r->modelMesh();
    ASSERT_NE(mesh, nullptr) << o->name();
    scenery.emplace_back(o->name(), footprintOf(m, (mesh->boundsMin + mesh->boundsMax) * 0.5f, mesh->boundsMax - mesh->boundsMin));
    kinds.insert(r->model->name());
    // Batched with the road: marked static, one material for all of it, nothing to collide with.
    EXPECT_TRUE(r->isStatic) << o->name();
    ASSERT_EQ(r->materials.size(), 1u) << o->name();
    materials.insert(r->materials[0].get());
    EXPECT_EQ(o->GetComponentInChildren<engine::Collider>(true), nullptr) << o->name() << " has a collider";
  }
  EXPECT_GE(scenery.size(), 100u);
  EXPECT_GE(kinds.size(), 8u) << "trees, bushes, rocks, islands, stands, buildings and hills";
  EXPECT_EQ(materials.size(), 1u) << "scenery in one material draws as one batch a square";

  // Clear: no piece within 10 m of the route, none over a trigger (checkpoints, gates, zones,
  // coins: all on the road).
  size_t besideRoute = 0;
  for (size_t i = 0; i < route->Points.size(); ++i) {
    Vector3 p = route->worldPosition(i);
    float nearest = 1e9f;
    for (const auto& [name, f] : scenery) {
      float d = f.distance({p.x, p.z});
      ASSERT_GE(d, 10.0f) << name << " stands within 10 m of route point " << i;
      nearest = std::min(nearest, d);
    }
    if (nearest < 50.0f) ++besideRoute;
  }
  for (const auto& [name, f] : scenery)
    for (const auto& [trigger, t] : triggers) ASSERT_FALSE(f.overlaps(t, 2.0f)) << name << " stands over " << trigger;
  // Beside the whole route, not in a corner of the level: something passes within 50 m of
  // nearly every stretch.
  EXPECT_GE(besideRoute * 10, route->Points.size() * 8) << besideRoute << " of " << route->Points.size() << " route points";
}

std::string levelName(const ::testing::TestParamInfo<LevelCase>& info) {
  const char* modes[] = {"Career", "Free", "CarStunt"};
  return std::string(modes[static_cast<int>(info.param.mode)]) + std::to_string(info.param.level);
}

std::vector<LevelCase> everyLevel() {
  std::vector<LevelCase> all;
  for (CurrentMode mode : {CurrentMode::CareerMode, CurrentMode::FreeMode, CurrentMode::CarStuntMode})
    for (int level = 1; level <= 6; ++level) all.push_back({mode, level});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedSceneryTest, ::testing::ValuesIn(everyLevel()), levelName);

class ShippedSkiesTest : public GameRunFixture {};

// The gameplay scene's three skies: each brings its own sun, ambient light and fog, the fog
// takes the colour of the sky's horizon (the far ground melts into it) and ends inside every
// camera's draw distance (what the far plane cuts off is already hidden), and no two skies
// look alike.
TEST_F(ShippedSkiesTest, EachSkyHasItsOwnLightAndAFogMatchedToIt) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  EXPECT_TRUE(engine::RenderSettings::current().fog) << "the gameplay scene has fog";
  auto* controller = GameObject::FindWithTag("GameController")->GetComponent<GamePlayController>();
  ASSERT_EQ(controller->skyBoxes.size(), 3u);
  float farthestView = 1e9f;
  for (GameObject* o : engine::loadedObjects(true))
    if (auto* camera = o->GetComponent<engine::Camera>()) farthestView = std::min(farthestView, camera->farClipPlane);

  struct Seen {
    Vector3 top, horizon, sun, ambient, sunForward;
    float fogEnd;
  };
  std::vector<Seen> seen;
  engine::Light* sun = nullptr;
  for (GameObject* o : engine::loadedObjects(false))
    if (o->GetComponent<engine::SkyLighting>()) sun = o->GetComponent<engine::Light>();
  ASSERT_NE(sun, nullptr);
  for (const auto& sky : controller->skyBoxes) {
    SCOPED_TRACE(sky->name());
    engine::RenderSettings::setSkybox(sky);
    step();
    const engine::RenderSettingsValues& v = engine::RenderSettings::current();
    EXPECT_TRUE(v.fog);
    auto rgb = [](engine::Color c) { return Vector3(c.r, c.g, c.b); };
    EXPECT_LT(glm::length(rgb(v.fogColor) - rgb(sky->skyHorizon)), 0.15f) << "fog the colour of the horizon";
    EXPECT_GT(v.fogStartDistance, 20.0f) << "the road ahead stays clear";
    EXPECT_GT(v.fogEndDistance, v.fogStartDistance + 100);
    EXPECT_LT(v.fogEndDistance, farthestView) << "fog ends inside the draw distance";
    seen.push_back({rgb(sky->skyTop), rgb(sky->skyHorizon), rgb(sun->color) * sun->intensity, rgb(v.ambientLight),
                    sun->transform()->forward(), v.fogEndDistance});
    EXPECT_LT(seen.back().sunForward.y, -0.1f) << "the light comes from above the horizon";
  }
  for (size_t a = 0; a < seen.size(); ++a)
    for (size_t b = a + 1; b < seen.size(); ++b) {
      SCOPED_TRACE(controller->skyBoxes[a]->name() + " and " + controller->skyBoxes[b]->name());
      EXPECT_GT(glm::length(seen[a].horizon - seen[b].horizon) + glm::length(seen[a].top - seen[b].top), 0.4f);
      EXPECT_GT(glm::length(seen[a].sun - seen[b].sun), 0.15f);
      EXPECT_GT(glm::length(seen[a].ambient - seen[b].ambient), 0.05f);
      EXPECT_GT(std::fabs(seen[a].fogEnd - seen[b].fogEnd), 50.0f) << "each sky sees as far as its light allows";
      EXPECT_LT(glm::dot(seen[a].sunForward, seen[b].sunForward), 0.98f) << "the sun stands elsewhere";
    }
}

// The player's tyre smoke under each sky takes that sky's light: dim and cool at night, near its
// own pale grey by day, never a glowing white in the dark. The flames and sparks keep their own
// colours (they give light rather than take it).
TEST_F(ShippedSkiesTest, TyreSmokeIsLitByEachSky) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  auto* controller = level->GetComponent<GamePlayController>();
  GameObject* car = level->player.get();
  ASSERT_NE(car, nullptr);
  engine::ParticleSystem* smoke = car->GetComponent<TyreSmoke>()->smoke.get();
  ASSERT_NE(smoke, nullptr);
  EXPECT_TRUE(smoke->lit);
  EXPECT_FALSE(smoke->additive);
  const float own = smoke->startColor.r;
  std::map<std::string, float> brightness;
  for (const auto& sky : controller->skyBoxes) {
    engine::RenderSettings::setSkybox(sky);
    step();
    smoke->Clear();
    smoke->EmitAt(car->transform()->position(), 8);
    engine::RenderFrame frame = engine::RenderSystem::get().buildFrame();
    float most = 0;
    for (const auto& batch : frame.particles)
      if (!batch.additive)
        for (const auto& p : batch.particles) most = std::max({most, p.color.r, p.color.g, p.color.b});
    ASSERT_GT(most, 0) << sky->name();
    EXPECT_LE(most, own + 1e-4f) << sky->name() << ": lit smoke is never brighter than its own colour";
    brightness[sky->name()] = most;
  }
  ASSERT_EQ(brightness.size(), 3u);
  float day = 0, night = 1e9f;
  for (const auto& [name, b] : brightness) {
    day = std::max(day, b);
    night = std::min(night, b);
  }
  EXPECT_GT(day, own * 0.75f) << "by day the smoke is nearly its own grey";
  EXPECT_LT(night, day * 0.6f) << "at night it is dim";
}

}  // namespace

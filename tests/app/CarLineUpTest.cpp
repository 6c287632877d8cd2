// The ten cars of the shipped game: vehicle selection shows each of them as its model in its
// paint (models 0-4 in paint 0, then 0-4 in paint 1), the chosen one waits at the spawn of the
// level in that paint, and both end cut-scenes show every model in the chosen paint with each of
// the four drivers. The music button of the level's heads-up display cycles the three loops.
#include <gtest/gtest.h>

#include "gameplay/_GameController.h"
#include "menus/PlayerSelection.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Model.h"
#include "platform/ui/Button.h"
#include "tests/app/ShippedCarTrack.h"

namespace {

using engine::GameObject;

struct Model {
  const char* name;
  const char* paints[2];
};
// The paints as the car script gives them.
const Model kModels[] = {{"Hatch", {"#d23a2a", "#f0f0f0"}},
                         {"Coupe", {"#2a64d2", "#202020"}},
                         {"Pickup", {"#3a7d3a", "#c8a050"}},
                         {"Muscle", {"#e8b020", "#8a1a1a"}},
                         {"Buggy", {"#ff6a00", "#20a0a0"}}};
const char* const kDrivers[] = {"DriverA", "DriverB", "DriverC", "DriverD"};

engine::Color colourOf(const std::string& hex) {
  engine::Color c;
  EXPECT_TRUE(engine::Material::parseHexColor(hex, c)) << hex;
  return c;
}
/// The colour the object's renderer shows.
engine::Color paintOf(GameObject* o) {
  auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
  return r && r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color::clear();
}
/// The active direct children of `parent` whose names are in `names`.
std::vector<std::string> shownAmong(GameObject* parent, std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (int i = 0; i < parent->transform()->childCount(); ++i) {
    GameObject* c = parent->transform()->GetChild(i)->gameObject();
    for (const char* n : names)
      if (c->activeSelf() && c->name() == n) out.push_back(n);
  }
  return out;
}

/// The lowest and highest world height of what the renderers under `o` draw (models and built-in meshes).
std::pair<float, float> drawnHeights(GameObject* o) {
  float lo = 1e9f, hi = -1e9f;
  for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::MeshData data = r->modelMesh() ? r->modelMesh()->data : engine::PrimitiveMesh::build(r->mesh);
    const engine::Matrix4 m = r->transform()->localToWorldMatrix();
    for (const engine::MeshVertex& v : data.vertices) {
      const float y = (m * engine::Vector4(v.position, 1)).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  }
  return {lo, hi};
}

using CarLineUp = GameRunFixture;

TEST_F(CarLineUp, VehicleSelectionShowsTheTenCarsInTheirPaints) {
  eng->scenes().loadNow("VehicleSelection");
  step(2);
  auto* selection = GameObject::FindObjectOfType<PlayerSelection>();
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(selection->Players.size(), 10u);
  EXPECT_FALSE(selection->Players[0].Locked) << "the first car is free";
  EXPECT_EQ(selection->Players[0].CoinsPrice, 0);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Model& m = kModels[i % 5];
    GameObject* shown = selection->Players[i].PlayerObject.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_EQ(shown->name(), m.name);
    EXPECT_EQ(paintOf(shown->transform()->Find("Look")->Find("Paint")->gameObject()), colourOf(m.paints[i / 5]));
    if (i > 0) {
      EXPECT_TRUE(selection->Players[i].Locked);
      EXPECT_GT(selection->Players[i].CoinsPrice, 0);
    }
    if (i < 9) selection->Next();
    step();
  }
  EXPECT_EQ(errors(), "");
}

class ChosenCar : public GameRunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ChosenCar, WaitsAtTheSpawnInItsPaint) {
  const int number = GetParam();
  GameManager& game = GameManager::Instance();
  game.CurrentMat = number / 5;
  game.CurrentPlayer = number % 5;
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  GameObject* car = level->player.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), kModels[number % 5].name);
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_EQ(paintOf(car->transform()->Find("Look")->Find("Paint")->gameObject()),
            colourOf(kModels[number % 5].paints[number / 5]));
  // The door swings on its own object and wears the body's paint, the second paint too.
  EXPECT_EQ(paintOf(car->transform()->Find("Door")->gameObject()), colourOf(kModels[number % 5].paints[number / 5]));
  EXPECT_EQ(errors(), "");
}
INSTANTIATE_TEST_SUITE_P(Cars, ChosenCar, ::testing::Range(0, 10));

struct CutCase {
  const char* scene;
  int model;
};
class EndCutScenes : public GameRunFixture, public ::testing::WithParamInterface<CutCase> {};

// Each model once per cut-scene, the paints and the four drivers in turn.
TEST_P(EndCutScenes, ShowTheChosenCarPaintAndDriver) {
  const CutCase& c = GetParam();
  const int paint = c.model % 2, driver = c.model % 4;
  GameManager& game = GameManager::Instance();
  game.CurrentPlayer = c.model;
  game.CurrentMat = paint;
  game.CurrentCharacter = driver;
  eng->scenes().loadNow("GamePlay");
  step(2);
  GameObject* cut = named(c.scene);
  ASSERT_NE(cut, nullptr);
  cut->SetActive(true);
  step();
  EXPECT_EQ(shownAmong(cut, {"Hatch", "Coupe", "Pickup", "Muscle", "Buggy"}),
            std::vector<std::string>{kModels[c.model].name});
  EXPECT_EQ(shownAmong(cut, {"DriverA", "DriverB", "DriverC", "DriverD"}), std::vector<std::string>{kDrivers[driver]});
  GameObject* body = cut->transform()->Find(kModels[c.model].name)->Find("Look")->Find("Paint")->gameObject();
  EXPECT_EQ(paintOf(body), colourOf(kModels[c.model].paints[paint]));
  EXPECT_EQ(paintOf(cut->transform()->Find(kModels[c.model].name)->Find("Door")->gameObject()),
            colourOf(kModels[c.model].paints[paint]));
  // The car stands on the stage as drawn: tyres neither sunk into it nor floating above it (they
  // meet the ground a few centimetres flattened, as on the road).
  const float tyres = drawnHeights(cut->transform()->Find(kModels[c.model].name)->gameObject()).first;
  const float stage = drawnHeights(cut->transform()->Find("Stage")->gameObject()).second;
  EXPECT_NEAR(tyres, stage, 0.05f) << "tyres at " << tyres << ", stage top at " << stage;
  EXPECT_EQ(errors(), "");
}
INSTANTIATE_TEST_SUITE_P(Cars, EndCutScenes,
                         ::testing::Values(CutCase{"EndCutScene", 0}, CutCase{"EndCutScene", 1}, CutCase{"EndCutScene", 2},
                                           CutCase{"EndCutScene", 3}, CutCase{"EndCutScene", 4},
                                           CutCase{"EndCutScene2", 0}, CutCase{"EndCutScene2", 1},
                                           CutCase{"EndCutScene2", 2}, CutCase{"EndCutScene2", 3},
                                           CutCase{"EndCutScene2", 4}));

TEST_F(CarLineUp, EveryLevelEndsInOneOfTwoCutScenes) {
  eng->scenes().loadNow("GamePlay");
  step();
  auto* level = GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  for (const auto* levels : {&level->CareerModeLevels, &level->FreeModeLevels, &level->CarStuntModeLevels})
    for (const Level_Data& l : *levels) {
      ASSERT_EQ(l.EndCutObject.size(), 2u);
      EXPECT_EQ(l.EndCutObject[0]->name(), "EndCutScene");
      EXPECT_EQ(l.EndCutObject[1]->name(), "EndCutScene2");
    }
}

TEST_F(CarLineUp, TheMusicButtonCyclesTheThreeLoops) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  GameObject* button = nullptr;
  for (GameObject* o : engine::loadedObjects(true))
    if (o->name() == "Music" && o->GetComponent<engine::Button>()) button = o;
  ASSERT_NE(button, nullptr) << "a music button in the heads-up display";
  at("Canvas/Hud")->SetActive(true);  // as when the countdown ends
  auto* music = at("Music")->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  std::vector<std::string> played{music->clip->name()};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    step();
    played.push_back(music->clip->name());
    EXPECT_TRUE(music->isPlaying());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"music_1", "music_2", "music_3", "music_1"}));
}

}  // namespace

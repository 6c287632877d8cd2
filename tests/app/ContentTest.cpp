// The shipped content: every scene file in content/scenes loads and runs its first two seconds
// without an error line, every scene name a screen loads is a shipped scene, and each level of
// each mode of the gameplay scene sets itself up cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "gameplay/_GameController.h"
#include "platform/core/SceneBuild.h"
#include "tests/app/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> shippedScenes() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ShippedSceneTest : public GameRunFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedSceneTest, LoadsAndRunsTwoSecondsWithoutAnError) {
  ASSERT_NO_THROW(eng->scenes().loadNow(GetParam()));
  step(120);
  EXPECT_EQ(errors(), "");
  EXPECT_FALSE(engine::loadedObjects(false).empty());
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedSceneTest, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

std::vector<std::string> shippedPrefabs() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "prefabs"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ShippedPrefabTest : public GameRunFixture, public ::testing::WithParamInterface<std::string> {};

// Placed at run time into the gameplay scene, whose objects its references may name.
TEST_P(ShippedPrefabTest, InstantiatesIntoTheGameplaySceneWithoutAnError) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* placed = nullptr;
  ASSERT_NO_THROW(placed = engine::SceneBuild::instantiatePrefab(*eng, GetParam(), nullptr));
  ASSERT_NE(placed, nullptr);
  placed->transform()->setPosition({0, 5, -200});
  step(30);
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedPrefabTest, ::testing::ValuesIn(shippedPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The fields through which screens name the scenes they load.
const std::set<std::string> kSceneFields = {"NextScene", "PreviousScene", "NextSceneName", "SplashScreen"};

void collectSceneNames(const nlohmann::json& j, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (kSceneFields.count(it.key()) && it.value().is_string()) out.emplace_back(it.key(), it.value().get<std::string>());
      collectSceneNames(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) collectSceneNames(v, out);
  }
}

TEST(ContentLinks, EveryLoadedSceneNameIsAShippedScene) {
  const std::vector<std::string> scenes = shippedScenes();
  const std::set<std::string> shipped(scenes.begin(), scenes.end());
  int links = 0;
  for (const std::string& scene : scenes) {
    std::ifstream in(fs::path(STUNTCAR_CONTENT_DIR) / "scenes" / (scene + ".json"));
    std::vector<std::pair<std::string, std::string>> names;
    collectSceneNames(nlohmann::json::parse(in), names);
    for (const auto& [field, name] : names) {
      ++links;
      EXPECT_TRUE(shipped.count(name)) << scene << ": " << field << " names '" << name << "', which is not shipped";
    }
  }
  EXPECT_GT(links, 0);
  // The scenes the game loads by name in code, and the screens of the usual path.
  for (const char* name : {"Consent", "SplashScreen", "CarMenu", "HomeMenu_Brassowl", "LevelSelection", "VehicleSelection",
                           "GamePlay"})
    EXPECT_TRUE(shipped.count(name)) << name;
}

struct LevelCase {
  CurrentMode mode;
  int level;
  bool timed;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << " level " << c.level;
}

std::string levelCaseName(const ::testing::TestParamInfo<LevelCase>& info) {
  const char* modes[] = {"Career", "Free", "CarStunt"};
  return std::string(modes[static_cast<int>(info.param.mode)]) + std::to_string(info.param.level);
}

class GamePlayLevelTest : public GameRunFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GamePlayLevelTest, SetsUpTheChosenLevelWithoutAnError) {
  const LevelCase& c = GetParam();
  GameManager& game = GameManager::Instance();
  game.currentmode = c.mode;
  game.CurrentLevel = c.level;
  game.CurrentPlayer = 1;
  eng->scenes().loadNow("GamePlay");
  step(120);
  EXPECT_EQ(errors(), "");
  auto* level = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->currentLevel, c.level);
  EXPECT_EQ(level->isTimerEnabled, c.timed);
  ASSERT_EQ(level->Levels.size(), 2u) << "every mode has PlayableLevels levels";
  const Level_Data& data = level->Levels[c.level - 1];
  EXPECT_TRUE(data.LevelObject->activeSelf());
  EXPECT_EQ(game.Objectives, static_cast<int>(data.Objectives.size()));
  EXPECT_EQ(level->FinishCount, 1) << "the first finish point announces its objective";
  EXPECT_TRUE(data.Objectives[0].FinishPoint->activeSelf());
  EXPECT_FALSE(level->Game_Elements.InstructionText->text.empty());
  // The chosen car stands on its wheels at the spawn, waiting for its driver.
  engine::GameObject* car = level->player.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Coupe");
  EXPECT_TRUE(car->activeSelf());
  EXPECT_LT(glm::length(car->transform()->position() - data.PrimaryPlayer.SpawnPoint->position()), 0.3f);
  EXPECT_GT(car->transform()->up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Content, GamePlayLevelTest,
                         ::testing::Values(LevelCase{CurrentMode::CareerMode, 1, true}, LevelCase{CurrentMode::CareerMode, 2, true},
                                           LevelCase{CurrentMode::FreeMode, 1, false}, LevelCase{CurrentMode::FreeMode, 2, false},
                                           LevelCase{CurrentMode::CarStuntMode, 1, false},
                                           LevelCase{CurrentMode::CarStuntMode, 2, false}),
                         levelCaseName);

}  // namespace

// The shipped content: every scene file in content/scenes loads and runs its first two seconds
// without an error line, every scene name a screen loads is a shipped scene, and each level of
// each mode of the gameplay scene sets itself up cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "gameplay/CameraTriggerScript.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/ObjectRotator.h"
#include "gameplay/ObjectiveGate.h"
#include "gameplay/RollTrigger.h"
#include "gameplay/_GameController.h"
#include "menus/LevelSelection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"
#include "state/SaveData.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/core/SceneBuild.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// The folder is read at run time, so a new scene file is tested without a change here. The order
// in which a directory is listed is unspecified, and sorting keeps the order of the tests stable.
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
  // 120 steps are the two seconds of the test's name, at 60 steps a second.
  step(120);
  EXPECT_EQ(errors(), "");
  EXPECT_FALSE(engine::loadedObjects(false).empty());
}

// The file name becomes part of the test's name, and GoogleTest takes only letters, digits and
// underscores there. A scene file with a space or a dash in its name would stop the suite from
// registering.
INSTANTIATE_TEST_SUITE_P(Content, ShippedSceneTest, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Works as shippedScenes does, for the prefabs folder; the same limit on file names applies.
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
  // Declared outside the macro below, whose braces would otherwise end its scope before the checks
  // that follow.
  engine::GameObject* placed = nullptr;
  ASSERT_NO_THROW(placed = engine::SceneBuild::instantiatePrefab(*eng, GetParam(), nullptr));
  ASSERT_NE(placed, nullptr);
  placed->transform()->setPosition({0, 5, -200});
  // Gives the placed object's components half a second to run before the error lines are read.
  step(30);
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedPrefabTest, ::testing::ValuesIn(shippedPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The fields through which screens name the scenes they load.
const std::set<std::string> kSceneFields = {"NextScene", "PreviousScene", "NextSceneName", "SplashScreen"};

// Walks the whole JSON tree and records each matching field at any depth, together with its name
// for the failure message. A matching field that does not hold text is not recorded, but its value
// is still searched.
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
  // Guards the loop above: if the fields were renamed in the scenes, no link would be found and
  // the check would pass without testing anything.
  EXPECT_GT(links, 0);
  // The scenes the game loads by name in code, and the screens of the usual path.
  for (const char* name : {"Consent", "SplashScreen", "CarMenu", "LevelSelection", "VehicleSelection",
                           "GamePlay"})
    EXPECT_TRUE(shipped.count(name)) << name;
}

// What a level holds, found by tag or component among the level root's objects.
enum Feature : unsigned {
  // One bit for each feature, so a level's features add up in one number. The bit's position is
  // also the index into the names in featureName, and the level test loops up to Nitro as the
  // highest bit. A new feature needs its name at the same position, a larger count there and a new
  // end for that loop.
  Checkpoints = 1 << 0, Gates = 1 << 1, Coins = 1 << 2, Boost = 1 << 3, Brake = 1 << 4, CamZone = 1 << 5,
  Roll = 1 << 6, Props = 1 << 7, Spinner = 1 << 8, Slider = 1 << 9, Jump = 1 << 10, Loop = 1 << 11,
  Beam = 1 << 12, HalfPipe = 1 << 13, Tutorial = 1 << 14, Nitro = 1 << 15,
};
// Expects exactly one bit: Jump is bit 10 and gives names[10], "a jump". A combination of bits, or
// none, gives "?".
const char* featureName(unsigned f) {
  static const char* names[] = {"checkpoints", "gates", "coins", "a nitro pad", "a braking zone", "a camera zone",
                                "a stunt roll", "pushable props", "a spinning obstacle", "a moving obstacle", "a jump",
                                "a loop", "a beam", "a half-pipe", "the tutorial", "nitro on the route"};
  for (int i = 0; i < 16; ++i)
    if (f == (1u << i)) return names[i];
  return "?";
}

// level counts from 1. features lists what the level must hold besides checkpoints, which the test
// asks of each level itself.
struct LevelCase {
  CurrentMode mode;
  int level;
  unsigned features;
};
// GoogleTest finds this function by its name and argument type, and prints a failing case with it
// instead of as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << " level " << c.level;
}

std::string levelCaseName(const ::testing::TestParamInfo<LevelCase>& info) {
  // Indexed by the mode's number, so the names must stay in the order of CurrentMode. Career mode
  // with level 4 gives "Career4".
  const char* modes[] = {"Career", "Free", "CarStunt"};
  return std::string(modes[static_cast<int>(info.param.mode)]) + std::to_string(info.param.level);
}

// Walks the level's object tree with its own stack instead of recursion and collects the bits of
// everything it meets. It does not ask whether an object is active, so parts that are switched on
// later in the level count too. Several checks want more than a tag or a component: the part must
// also be set up so that it can do its work.
unsigned featuresOf(engine::GameObject* root) {
  unsigned found = 0;
  std::vector<engine::Transform*> open{root->transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    engine::GameObject* o = t->gameObject();
    const std::string& name = o->name();
    if (o->CompareTag("CheckPoint")) found |= Checkpoints;
    if (o->GetComponent<ObjectiveGate>()) found |= Gates;
    if (o->CompareTag("Coin")) found |= Coins;
    if (o->CompareTag("Boost")) found |= Boost;
    if (o->CompareTag("BreakZone")) found |= Brake;
    if (o->CompareTag("CamTrigger") && o->GetComponent<CameraTriggerScript>()) found |= CamZone;
    // A roll counts only when both its side camera and the object it switches on are set.
    if (auto* roll = o->GetComponent<RollTrigger>(); roll && roll->sideCam && roll->ObjectToOn) found |= Roll;
    // A kinematic body is not moved by collisions, so it is no pushable prop even with the right
    // tag.
    if (auto* body = o->GetComponent<engine::Rigidbody>(); body && o->CompareTag("Others") && !body->isKinematic) found |= Props;
    // The collider may sit on a child of the turning object. The moving obstacle below needs it on
    // the same object as the tween, along with a negative loop count.
    if (o->GetComponent<ObjectRotator>() && o->GetComponentInChildren<engine::Collider>(true)) found |= Spinner;
    if (auto* tween = o->GetComponent<engine::TweenAnimation>(); tween && tween->loops < 0 && o->GetComponent<engine::Collider>())
      found |= Slider;
    // rfind with position 0 tests for a prefix: "Loop2" matches, "BigLoop" does not. Loops and
    // beams are known by their object names alone, so renaming them in a level hides them from
    // this test.
    if (name.rfind("Loop", 0) == 0) found |= Loop;
    if (name.rfind("Beam", 0) == 0) found |= Beam;
    // Half-pipes are known by the mesh their collider uses, whatever the object is called.
    if (auto* mesh = o->GetComponent<engine::MeshCollider>(); mesh && mesh->mesh == "quarterpipe") found |= HalfPipe;
    if (auto* tutorial = o->GetComponent<GameTutorial>(); tutorial && tutorial->Instruction.size() >= 3) found |= Tutorial;
    for (int i = t->childCount(); i-- > 0;) open.push_back(t->GetChild(i));
  }
  // Jumps and nitro are read from the marks on the route's points, not from objects. The route is
  // looked for on the level root only; without one, both bits stay off.
  if (auto* route = root->GetComponent<LevelRoute>()) {
    for (const RoutePoint& p : route->Points) {
      if (p.Airborne) found |= Jump;
      if (p.Nitro) found |= Nitro;
    }
  }
  return found;
}

class GamePlayLevelTest : public GameRunFixture, public ::testing::WithParamInterface<LevelCase> {};

// Each level of each mode: it sets itself up cleanly with the car at its spawn, it is a route
// with turns or climbs (not a straight strip), and it holds what its mode is about.
TEST_P(GamePlayLevelTest, SetsUpARouteWithItsModesFeatures) {
  const LevelCase& c = GetParam();
  // GameManager carries the player's choices into the gameplay scene, so they are filled in before
  // the scene loads.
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
  EXPECT_EQ(level->isTimerEnabled, c.mode == CurrentMode::CareerMode) << "career levels run a clock, the others do not";
  // The size is asserted because the list is indexed below. Levels count from 1 and the list from
  // 0, so level 4 is entry 3.
  ASSERT_EQ(level->Levels.size(), 6u);
  EXPECT_EQ(level->PlayableLevels, 6);
  const Level_Data& data = level->Levels[c.level - 1];
  ASSERT_NE(data.LevelObject.get(), nullptr);
  EXPECT_TRUE(data.LevelObject->activeSelf());
  EXPECT_EQ(game.Objectives, static_cast<int>(data.Objectives.size()));
  // A tutorial first objective waits for GO (it would cover the driver line-up); any other
  // first finish point announces its objective at once.
  const bool firstAtGo = !data.ActivateAtGo.empty() && data.ActivateAtGo[0].get() == data.Objectives[0].FinishPoint.get();
  EXPECT_EQ(firstAtGo, c.mode == CurrentMode::CareerMode && c.level == 1) << "only the tutorial waits for GO";
  // The two cases side by side: in career level 1 the count is 0, the first finish point is
  // inactive and the instruction text is empty; in the other levels the count is 1, the point is
  // active and the text is set.
  EXPECT_EQ(level->FinishCount, firstAtGo ? 0 : 1);
  EXPECT_NE(data.Objectives[0].FinishPoint->activeSelf(), firstAtGo);
  // Starts at 1 because the first objective was checked above. An objective without a finish point
  // is passed over.
  for (size_t i = 1; i < data.Objectives.size(); ++i)
    if (engine::GameObject* later = data.Objectives[i].FinishPoint.get())
      EXPECT_FALSE(later->activeSelf()) << "objective " << i << " waits its turn";
  EXPECT_EQ(level->Game_Elements.InstructionText->text.empty(), firstAtGo);
  // The chosen car stands on its wheels at the spawn, waiting for its driver.
  engine::GameObject* car = level->player.get();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->activeSelf());
  // The small distance leaves room for the car to settle on its wheels during the 120 steps. An
  // upward part of 0.99 allows a tilt of about 8 degrees, so spawn points have to be nearly level.
  EXPECT_LT(glm::length(car->transform()->position() - data.PrimaryPlayer.SpawnPoint->position()), 0.3f);
  EXPECT_GT(car->transform()->up().y, 0.99f);

  // The route: from the spawn to the last finish, turning or climbing.
  auto* route = data.LevelObject->GetComponent<LevelRoute>();
  ASSERT_NE(route, nullptr);
  // Also protects the code below, which reads point 0 and counts back from the size.
  ASSERT_GE(route->Points.size(), 20u);
  EXPECT_LT(glm::length(route->worldPosition(0) - data.PrimaryPlayer.SpawnPoint->position()), 3.0f);
  // The last finish is the last entry but one in the list: with four objectives it is index 2.
  // This needs at least two objectives, as the subtraction is unsigned and would wrap round with
  // one.
  engine::GameObject* finish = data.Objectives[data.Objectives.size() - 2].FinishPoint.get();
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->CompareTag("Finish"));
  EXPECT_LT(glm::length(route->worldPosition(route->Points.size() - 1) - finish->transform()->position()), 8.0f)
      << "the route ends at the last finish";
  // turned adds up the size of each change of heading, so a right bend of 90 degrees and a left
  // one of 90 make 180 and do not cancel out. climb is the highest point above the start.
  float turned = 0, climb = 0, lastHeading = 0;
  bool haveHeading = false;
  const float startY = route->worldPosition(0).y;
  for (size_t i = 1; i < route->Points.size(); ++i) {
    const engine::Vector3 d = route->worldPosition(i) - route->worldPosition(i - 1);
    // Taken before the skip below, so steep and airborne points still count towards the climb.
    climb = std::max(climb, route->worldPosition(i).y - startY);
    // A step of less than a metre seen from above gives no reliable heading, and a flight is not a
    // bend in the road. lastHeading is kept across the skipped points, so a turn made over them is
    // counted at the next usable one.
    if (std::hypot(d.x, d.z) < 1.0f || route->Points[i].Airborne) continue;
    // Degrees from the +z axis towards +x: a step along z gives 0 and a step along x gives 90.
    const float heading = std::atan2(d.x, d.z) * 57.2958f;
    // Takes the short way round: from 170 to -170 degrees is a turn of 20, not 340.
    if (haveHeading) turned += std::fabs(engine::Mathf::DeltaAngle(lastHeading, heading));
    lastHeading = heading;
    haveHeading = true;
  }
  EXPECT_TRUE(turned >= 180 || climb >= 10) << "turns " << turned << " degrees, climbs " << climb << " m";

  // Every level has checkpoints and a kill zone under it; the rest is the mode's and the level's.
  unsigned found = featuresOf(data.LevelObject.get());
  // Tries one bit at a time and stops after Nitro. Only missing features fail; a level may hold
  // more than its case lists.
  for (unsigned f = 1; f <= Nitro; f <<= 1)
    if ((c.features | Checkpoints) & f) EXPECT_TRUE(found & f) << "no " << featureName(f);
  // The scene holds objects of other levels too, so the tag alone is not enough: the zone must lie
  // under this level's root.
  bool killZone = false;
  for (engine::GameObject* o : engine::loadedObjects(false))
    killZone |= o->CompareTag("GameOver") && o->transform()->IsChildOf(data.LevelObject->transform());
  EXPECT_TRUE(killZone);
}

// What each level of a mode must have; the cases below add the features of the single level. The
// first stunt level therefore needs a jump, a camera zone, a beam, a loop and a nitro pad, besides
// checkpoints.
constexpr unsigned kCareer = Gates | Coins;
constexpr unsigned kFree = Coins | Props;
constexpr unsigned kStunt = Jump | CamZone;
// Six levels for each of the three modes. When a level's content changes, its row has to follow if
// a listed feature goes, and should gain the feature if a new one is to be kept.
INSTANTIATE_TEST_SUITE_P(
    Content, GamePlayLevelTest,
    ::testing::Values(LevelCase{CurrentMode::CareerMode, 1, kCareer | Tutorial | Boost | Brake},
                      LevelCase{CurrentMode::CareerMode, 2, kCareer | Boost | Brake},
                      LevelCase{CurrentMode::CareerMode, 3, kCareer | Jump | CamZone | Slider | Boost},
                      LevelCase{CurrentMode::CareerMode, 4, kCareer | Jump | CamZone | Spinner | Boost},
                      LevelCase{CurrentMode::CareerMode, 5, kCareer | Brake | Beam | Jump | Slider | Spinner | Nitro},
                      LevelCase{CurrentMode::CareerMode, 6, kCareer | Brake | Beam | Jump | Loop | Slider | Spinner},
                      LevelCase{CurrentMode::FreeMode, 1, kFree | Boost},
                      LevelCase{CurrentMode::FreeMode, 2, kFree | HalfPipe | Jump | CamZone},
                      LevelCase{CurrentMode::FreeMode, 3, kFree | Spinner | Boost},
                      LevelCase{CurrentMode::FreeMode, 4, kFree | Jump | Roll | Brake | Spinner},
                      LevelCase{CurrentMode::FreeMode, 5, kFree | Loop | Roll | HalfPipe | Slider | Nitro},
                      LevelCase{CurrentMode::FreeMode, 6, kFree | Loop | Roll | HalfPipe | Spinner | Brake},
                      LevelCase{CurrentMode::CarStuntMode, 1, kStunt | Beam | Loop | Boost},
                      LevelCase{CurrentMode::CarStuntMode, 2, kStunt | Roll | HalfPipe | Beam},
                      LevelCase{CurrentMode::CarStuntMode, 3, kStunt | Loop | Roll | Beam | Nitro},
                      LevelCase{CurrentMode::CarStuntMode, 4, kStunt | Roll | Loop | Beam | Spinner},
                      LevelCase{CurrentMode::CarStuntMode, 5, kStunt | Loop | Roll | HalfPipe | Beam},
                      LevelCase{CurrentMode::CarStuntMode, 6, kStunt | Roll | Loop | HalfPipe | Beam | Spinner}),
    levelCaseName);

class GamePlayLevelBuild : public GameRunFixture {};

// The gameplay scene holds all eighteen levels, but only the one set up is ever built: the
// other levels of its mode stay single objects until the level controller destroys them, those
// of the other modes stay single inactive objects, and the references of the chosen level's
// records reach its objects once it is shown.
TEST_F(GamePlayLevelBuild, OnlyTheChosenLevelIsBuilt) {
  GameManager& game = GameManager::Instance();
  game.currentmode = CurrentMode::FreeMode;
  game.CurrentLevel = 3;
  // No step is run between this load and the first checks, so they see the scene before the level
  // controller has picked a level: all roots are still unbuilt.
  eng->scenes().loadNow("GamePlay");
  auto* level = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  ASSERT_NE(level, nullptr);
  // Keeps references instead of plain pointers, because the step below destroys some of these
  // objects and alive() must still be able to answer for them.
  std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> roots;  // with: of the chosen mode
  for (const auto* levels : {&level->CareerModeLevels, &level->FreeModeLevels, &level->CarStuntModeLevels})
    for (const Level_Data& l : *levels) {
      ASSERT_NE(l.LevelObject.get(), nullptr);
      EXPECT_TRUE(l.LevelObject->contentDeferred()) << l.LevelObject->name();
      EXPECT_EQ(l.PrimaryPlayer.SpawnPoint.get(), nullptr) << "nothing built to point at yet";
      roots.push_back({l.LevelObject, levels == &level->FreeModeLevels});
    }
  ASSERT_EQ(roots.size(), 18u);
  // In this single step the controller picks the level, has it built and destroys the others of
  // its mode.
  step();
  EXPECT_EQ(errors(), "");
  // Read only after the step, when Levels holds the chosen mode's list; level 3 is entry 2.
  const Level_Data& chosen = level->Levels[2];
  for (const auto& [root, chosenMode] : roots) {
    if (root == chosen.LevelObject) continue;
    if (chosenMode) {
      EXPECT_FALSE(root.alive()) << "the mode's other levels are destroyed";
    } else {
      // Asserted, since the next line reads through the reference.
      ASSERT_TRUE(root.alive());
      EXPECT_TRUE(root->contentDeferred() && !root->activeSelf()) << root->name() << " stays one inactive object";
    }
  }
  ASSERT_NE(chosen.LevelObject.get(), nullptr);
  EXPECT_FALSE(chosen.LevelObject->contentDeferred());
  // The spawn point had nothing to point at before the step. Now the record in Levels and the one
  // in the mode's own list must both lead to the same built object.
  EXPECT_EQ(chosen.PrimaryPlayer.SpawnPoint.get(), engine::loadedObjectAt("FreeLevel3/Spawn")->transform());
  EXPECT_EQ(level->FreeModeLevels[2].PrimaryPlayer.SpawnPoint.get(), chosen.PrimaryPlayer.SpawnPoint.get());
  // An objective may name no finish point, which shows as an id that is not valid. One that names
  // a point must find it now that the level is built.
  for (const Objectives_Info& o : chosen.Objectives)
    if (o.FinishPoint.id().valid()) {
      EXPECT_NE(o.FinishPoint.get(), nullptr);
    }
}

// The level descriptions and the files made from them agree: whoever changes a description
// runs the level tool and checks in what it writes.
TEST(ContentLevels, TheCheckedInLevelsAreWhatTheirDescriptionsMake) {
  // The script is found from the content folder's parent, and its path is quoted for the shell.
  // Its error output joins the normal output, so a failure message shows the reason. python3 has
  // to be on the path: without it the shell still starts, and the test fails on the exit status.
  const std::string command = "python3 \"" + (fs::path(STUNTCAR_CONTENT_DIR).parent_path() / "scripts" / "levelgen.py").string() +
                              "\" --check 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // The loop above reads to the end first, so the script cannot stall on a full pipe. The result
  // is a wait status, which is 0 only for a normal exit with code 0.
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace

namespace {

class ShippedMenuTest : public GameRunFixture {};

// The shipped level selection: eight buttons a mode, the six playable levels open once won, the
// last two locked whatever the saved counter says.
TEST_F(ShippedMenuTest, LevelSelectionShowsEightButtonsAModeWithTheLastTwoLocked) {
  // A new save with all three counters at 7, above the six playable levels, so a locked seventh
  // button cannot be put down to a low counter.
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->CareerLevel = SaveData::Instance->FreeLevel = SaveData::Instance->CarStuntLevel = 7;
  GameManager::Instance().Initialized = true;
  eng->scenes().loadNow("LevelSelection");
  step(2);
  auto* screen = engine::GameObject::FindObjectOfType<LevelSelection>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->careerPlayableLevels, 6);
  EXPECT_EQ(screen->freePlayableLevels, 6);
  EXPECT_EQ(screen->carStuntPlayableLevels, 6);
  // Each round opens a mode, checks its buttons and goes back to the mode choice, so that the next
  // round starts from the same screen.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    screen->SelectMode(mode);
    step();
    // Asserted before the loop below indexes the eight buttons.
    ASSERT_EQ(screen->LevelButtons.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      engine::Button* b = screen->LevelButtons[i].get();
      const bool open = i < 6;
      // The button's children are reached by position: the lock icon is child 2 and the number is
      // child 3. Reordering them in the scene breaks these checks.
      EXPECT_EQ(b->transform()->GetChild(2)->gameObject()->activeSelf(), !open) << "lock icon of level " << i + 1;
      // An exact count also catches handlers added twice, which a mere check for some handler
      // would miss. A locked button must have none, so that pressing it starts nothing from code.
      EXPECT_EQ(b->onClick.runtimeCount(), open ? 2 : 0) << "level " << i + 1;
      EXPECT_EQ(b->transform()->GetChild(3)->gameObject()->GetComponent<engine::Text>()->text, std::to_string(i + 1));
      engine::UIRect rect;
      ASSERT_TRUE(engine::UISystem::get().screenRect(b->gameObject(), rect));
      // Asks the layout what a press at the button's centre would reach. If another element lay on
      // top and took the press, the handler would not be this button.
      EXPECT_EQ(engine::UILayout::hit(engine::UISystem::get().layout(), rect.center()).handler, b)
          << "level " << i + 1 << " is covered";
    }
    screen->ToModes();
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace

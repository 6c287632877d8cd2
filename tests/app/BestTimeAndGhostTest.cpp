// Best times and the ghost in the shipped game, through the real executable: a won level keeps
// its time once, a second identical run races the ghost of the first and ends where it ended,
// the ghost can be switched off, a ghost of a changed level is dropped, and level selection shows
// each level's best time and medal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "support/GameRunFixture.h"
#include "gameplay/GhostRun.h"
#include "menus/LevelSelection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/LevelRecords.h"

using namespace testsupport;

namespace {

class BestTimeAndGhost : public ::testing::Test {
 protected:
  // One bot run of career level 1; returns the log.
  std::string play() {
    const std::string log = dir / ("log" + std::to_string(++runs) + ".txt");
    const std::string cmd = std::string(STUNTCAR_EXE) +
                            " --headless --fast --autoplay --seed 1 --mode career --level 1 --car 1 --data-dir " +
                            (dir / "data") + " --config-dir " + (dir / "config") + " --log-file " + log + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    return text.str();
  }
  nlohmann::json file(const std::string& name) {
    std::ifstream in(dir / ("data/" + name));
    return nlohmann::json::parse(in, nullptr, false);
  }

  testsupport::TempFolder dir;
  int runs = 0;
};

TEST_F(BestTimeAndGhost, ASecondIdenticalRunRacesTheGhostOfTheFirstToTheSameFinish) {
  std::string first = play();
  EXPECT_EQ(first.find("Ghost of the best run shown"), std::string::npos) << "no ghost before a best";
  nlohmann::json records = file("BestTimes.json");
  ASSERT_FALSE(records.is_discarded()) << "the win keeps its time";
  const double time = records["levels"]["career/1"]["time"].get<double>();
  EXPECT_GT(time, 1.0);
  ASSERT_FALSE(file("Ghosts/career-1.json").is_discarded()) << "the best run keeps its ghost";

  std::string second = play();
  EXPECT_NE(second.find("Ghost of the best run shown"), std::string::npos) << second;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(second, m, std::regex("Ghost: finished ([0-9.]+) s \\w+( of)? the ghost, ([0-9.]+) m")))
      << second;
  EXPECT_EQ(std::stod(m[1]), 0.0) << "the same build drives the same run";
  EXPECT_LT(std::stod(m[3]), 0.01) << "the ghost ends within a centimetre of the car";
  EXPECT_EQ(file("BestTimes.json")["levels"]["career/1"]["time"].get<double>(), time) << "an equal time is no new best";
}

TEST_F(BestTimeAndGhost, AGhostOfAChangedLevelIsDroppedAndTheSettingHidesIt) {
  play();
  nlohmann::json ghost = file("Ghosts/career-1.json");
  ghost["level"] = "0000000000000000";  // as if the level had been rebuilt since
  std::ofstream(dir / "data/Ghosts/career-1.json") << ghost.dump();
  std::string log = play();
  EXPECT_NE(log.find("older version of this level; dropped"), std::string::npos) << log;
  EXPECT_EQ(log.find("Ghost of the best run shown"), std::string::npos);

  // The drop kept nothing; this run is an equal time, so no new ghost either. Win once more from
  // scratch to get one, then switch ghosts off.
  std::remove((dir / "data/BestTimes.json").c_str());
  play();
  std::ofstream(dir / "config/prefs.json") << R"({"Ghost": 0})";
  log = play();
  EXPECT_EQ(log.find("Ghost of the best run shown"), std::string::npos) << "switched off in the settings";
}

// A damaged ghost file is kept aside as ".bad" before the new best run's ghost takes its place,
// whether the race set it aside (ghosts shown) or the recorder did (ghosts switched off).
TEST_F(BestTimeAndGhost, ADamagedGhostIsKeptAsideBeforeTheNewBestReplacesIt) {
  const std::string damaged = R"({"format": 1, "level": "x", "car": 0, "poses": [[0, 0, 0)";
  struct Case {
    const char* prefs;
    const char* warning;
  } cases[] = {{"{}", "Ghost not shown: "}, {R"({"Ghost": 0})", "Ghost damaged: "}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data/Ghosts");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config/prefs.json", std::ios::trunc) << c.prefs;
    std::ofstream(dir / "data/Ghosts/career-1.json") << damaged;
    const std::string log = play();
    const std::string ghost = dir / "data/Ghosts/career-1.json";
    EXPECT_NE(log.find(c.warning + ghost + ": "), std::string::npos) << c.prefs << ": " << log;
    EXPECT_NE(log.find("kept as " + ghost + ".bad"), std::string::npos) << c.prefs << ": " << log;
    std::stringstream kept;
    kept << std::ifstream(ghost + ".bad").rdbuf();
    EXPECT_EQ(kept.str(), damaged) << c.prefs << ": the damaged file is kept as it was";
    EXPECT_TRUE(GhostRun::load(ghost)) << c.prefs << ": the won run's ghost took its place";
  }
}

// Rebound driving keys in the preferences drive the shipped car: the bot presses the keys the
// player's bindings give each action, and wins with them.
TEST_F(BestTimeAndGhost, ReboundKeysFromThePreferencesDriveTheShippedCar) {
  std::filesystem::create_directories(dir / "config");
  std::ofstream(dir / "config/prefs.json")
      << R"({"Controls": "{\"Drive\": {\"keys\": [\"I\", \"\"]}, \"SteerLeft\": {\"keys\": [\"J\", \"\"]}, \"SteerRight\": {\"keys\": [\"L\", \"\"]}}"})";
  const std::string log = play();
  EXPECT_EQ(log.find("Control bindings"), std::string::npos) << "the bindings were read whole: " << log;
  EXPECT_FALSE(file("BestTimes.json").is_discarded()) << "won with I, J and L";
}

}  // namespace

namespace {

class LevelSelectionRecords : public GameRunFixture {};

// Each level button of the shipped level selection shows its level's best time and medal.
TEST_F(LevelSelectionRecords, ButtonsShowTheBestTimeAndTheMedal) {
  LevelRecords records;
  records.record(CurrentMode::CareerMode, 2, 61.5, 60.0);   // gold
  records.record(CurrentMode::CareerMode, 3, 90.0, 60.0);   // bronze
  records.record(CurrentMode::FreeMode, 1, 42.25);          // a time without par: no medal
  ASSERT_TRUE(records.save(LevelRecords::defaultPath()));
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->CareerLevel = SaveData::Instance->FreeLevel = 6;
  GameManager::Instance().Initialized = true;
  eng->scenes().loadNow("LevelSelection");
  step(2);
  struct Case {
    int mode;
    const char* button;
    const char* time;
    bool medal;
  } cases[] = {{0, "Career1", "", false}, {0, "Career2", "1:01.50", true}, {0, "Career3", "1:30.00", true},
               {1, "Free1", "0:42.25", false}, {1, "Free2", "", false}};
  auto* screen = engine::GameObject::FindObjectOfType<LevelSelection>();
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    screen->SelectMode(c.mode);  // sets the buttons up as the player sees them
    step();
    engine::GameObject* button = named(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    engine::GameObject* record = button->transform()->Find("Record")->gameObject();
    EXPECT_EQ(record->GetComponent<engine::Text>()->text, c.time) << c.button;
    EXPECT_TRUE(record->activeInHierarchy()) << c.button << ": the time is on screen";
    EXPECT_EQ(button->transform()->Find("Medal")->gameObject()->activeInHierarchy(), c.medal) << c.button;
    screen->ToModes();
    step();
  }
  const engine::Color gold = named("Career2")->transform()->Find("Medal")->gameObject()->GetComponent<engine::Image>()->color;
  const engine::Color bronze = named("Career3")->transform()->Find("Medal")->gameObject()->GetComponent<engine::Image>()->color;
  EXPECT_GT(gold.g, bronze.g) << "gold and bronze differ";
  EXPECT_EQ(errors(), "");
}

}  // namespace

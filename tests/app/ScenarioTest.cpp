// Scenarios through the real executable: the first run from the consent dialog through the
// menus to a won level, checked on the saved progress afterwards; a scenario file that cannot be
// read is refused with the step named; an expectation that does not hold fails the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Scenario.h"
#include "support/TempFolder.h"

using namespace testsupport;

namespace {

struct ScenarioRun {
  int code = -1;
  std::string output;
};

ScenarioRun runScenario(const std::string& file, const testsupport::TempFolder& dir, const std::string& extra = "") {
  const std::string out = dir / "output.txt";
  const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --fast --seed 3 --script " + file + " --data-dir " +
                          (dir / "data") + " --config-dir " + (dir / "config") + " " + extra + " >" + out + " 2>&1";
  const int status = std::system(cmd.c_str());
  ScenarioRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  r.output = text.str();
  return r;
}

std::string write(const testsupport::TempFolder& dir, const std::string& name, const std::string& text) {
  const std::string path = dir / name;
  std::ofstream(path) << text;
  return path;
}

TEST(Scenario, FirstRunThroughTheMenusToAWonLevelSavesTheProgress) {
  testsupport::TempFolder dir;
  const ScenarioRun r = runScenario(std::string(STUNTCAR_SOURCE_DIR) + "/tests/app/scenarios/first-run-to-a-won-level.json", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  // Checked here as well as in the scenario: the save file on disk after the run.
  std::ifstream in(dir / "data/SavedGame.json");
  const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(saved.is_discarded());
  EXPECT_EQ(saved["CareerLevel"], 2) << "career level 2 is unlocked";
  EXPECT_GE(saved["Coins"].get<int>(), 700) << "the payout is at least the reward and the smallest bonus";
}

// A first run through the menus and a won level back to the main menu: the analytics file holds
// the consent answer, every screen and panel opened and closed and the level's events in the
// order they happened, and the event log has one line per diagnostic message in its format.
TEST(Scenario, AnalyticsAndTheEventLogFollowAPlayedLevel) {
  testsupport::TempFolder dir;
  const ScenarioRun r = runScenario(std::string(STUNTCAR_SOURCE_DIR) + "/tests/app/scenarios/analytics-through-a-level.json", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  std::vector<std::string> sent;
  std::ifstream analytics(dir / "data/analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) sent.push_back(nlohmann::json::parse(line).at("name"));
  const std::vector<std::string> expected = {
      "login",
      "UserConsent_Panel_Yes_BtnClick", "UserConsent_Panel_Closed",
      "MainMenu_Screen_Opened", "MainMenu_Exit_Panel_Opened", "MainMenu_Exit_Panel_Closed", "MainMenu_Screen_Closed",
      "ModeSelection_Screen_Opened", "ModeSelection_Screen_Closed",
      "Mode_0_LevelSelection_Screen_Opened", "Mode_0_LevelSelection_Screen_Closed",
      "CarSelection_Screen_Opened", "CarSelection_Screen_closed",
      "Mode_0_Level_1_Started", "Mode_CareerMode_Level_1_Complete", "Mode_CareerMode_Level_1_Complete_Panel_Close",
      "Mode_0_Level_:1_closed",
      "MainMenu_Screen_Opened"};
  EXPECT_EQ(sent, expected);

  // Every line: "[M/D/YYYY H:MM:SS AM]FbAnalytics - message"; the messages are the service's
  // start-up lines, then every event name sent after them.
  const std::regex format(R"(\[\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M\]FbAnalytics - (.+))");
  std::vector<std::string> messages;
  std::ifstream log(dir / "data/EventLog.txt");
  for (std::string line; std::getline(log, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, format)) << line;
    messages.push_back(m[1]);
  }
  std::vector<std::string> logged = {"Enabling data collection.", "Set user properties.", "Logging a login event."};
  logged.insert(logged.end(), expected.begin() + 1, expected.end());
  EXPECT_EQ(messages, logged);
}

// The last level's win ends in the final-completion dialog, which says the run's time and the
// best and NEW BEST on a first win as the level's own win dialog does (it said neither).
TEST(Scenario, TheLastLevelsWinDialogSaysTheTimeAndANewBest) {
  testsupport::TempFolder dir;
  const ScenarioRun r = runScenario(write(dir, "last.json", R"({"steps": [
      {"level": {"mode": "career", "level": 6}},
      {"autoplay": {"driver": 1}},
      {"wait": {"shown": "Canvas/FinalComplete"}, "timeout": 300},
      {"expect": {"shown": "Canvas/FinalComplete/NewBest"}},
      {"expect": {"shown": "Canvas/FinalComplete/BestTime"}}
    ]})"), dir);
  EXPECT_EQ(r.code, 0) << r.output;
  std::ifstream in(dir / "data/BestTimes.json");
  EXPECT_TRUE(in.good()) << "the time was kept";
}

TEST(Scenario, AFailedExpectationEndsTheRunNamingTheStep) {
  testsupport::TempFolder dir;
  struct Case {
    const char* steps;
    const char* says;
  } cases[] = {
      {R"([{"expect": {"scene": "CarMenu"}}])", "step 1"},
      {R"([{"wait": 0.5}, {"wait": {"scene": "GamePlay"}, "timeout": 1}])", "the scene is Consent"},
      {R"([{"tap": "ConsentCanvas/Dialog/Nowhere", "timeout": 0.5}])", "ConsentCanvas/Dialog/Nowhere did not appear"},
      {R"([{"level": {"mode": "career", "level": 1}}, {"expect": {"saved": {"CareerLevel": 5}}}])",
       "CareerLevel is 1, not 5"},
      {R"([{"expect": {"file": "nothing.txt", "contains": "x"}}])", "no file"},
  };
  for (const Case& c : cases) {
    const ScenarioRun r = runScenario(write(dir, "s.json", std::string(R"({"steps": )") + c.steps + "}"), dir);
    EXPECT_EQ(r.code, 4) << c.steps << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.steps << "\n" << r.output;
  }
}

TEST(Scenario, AFileThatIsNoScenarioIsRefusedWithTheStepNamed) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"stages": []})", "\"steps\" array"},
      {R"({"steps": [{"press": "NoSuchKey"}]})", "step 1: no key named 'NoSuchKey'"},
      {R"({"steps": [{"wait": 1}, {"tap": "A", "press": "W"}]})", "step 2: a step needs exactly one"},
      {R"({"steps": [{"wait": -1}]})", "step 1: \"wait\" must be a number of seconds"},
      {R"({"steps": [{"level": {"mode": "arcade"}}]})", "career, free or stunt"},
      {R"({"steps": [{"expect": {"text": "Canvas/Title"}}]})", "needs \"is\""},
      {R"({"steps": [{"hold": "W"}]})", "needs \"seconds\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::parseScenario(c.text, "s.json", error).has_value()) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n" << error;
  }
  testsupport::TempFolder dir;
  const ScenarioRun r = runScenario(dir / "missing.json", dir);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("missing.json"), std::string::npos) << r.output;
}

}  // namespace

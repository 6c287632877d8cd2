// Scenarios through the real executable: the first run from the consent dialog through the
// menus to a won level, checked on the saved progress afterwards; a scenario file that cannot be
// read is refused with the step named; an expectation that does not hold fails the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Scenario.h"
#include "../platform/io/TempFolder.h"

namespace {

struct ScenarioRun {
  int code = -1;
  std::string output;
};

ScenarioRun runScenario(const std::string& file, const testing_support::TempFolder& dir, const std::string& extra = "") {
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

std::string write(const testing_support::TempFolder& dir, const std::string& name, const std::string& text) {
  const std::string path = dir / name;
  std::ofstream(path) << text;
  return path;
}

TEST(Scenario, FirstRunThroughTheMenusToAWonLevelSavesTheProgress) {
  testing_support::TempFolder dir;
  const ScenarioRun r = runScenario(std::string(STUNTCAR_SOURCE_DIR) + "/tests/app/scenarios/first-run-to-a-won-level.json", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  // Checked here as well as in the scenario: the save file on disk after the run.
  std::ifstream in(dir / "data/SavedGame.json");
  const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(saved.is_discarded());
  EXPECT_EQ(saved["CareerLevel"], 2) << "career level 2 is unlocked";
  EXPECT_GE(saved["Coins"].get<int>(), 700) << "the payout is at least the reward and the smallest bonus";
}

TEST(Scenario, AFailedExpectationEndsTheRunNamingTheStep) {
  testing_support::TempFolder dir;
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
  testing_support::TempFolder dir;
  const ScenarioRun r = runScenario(dir / "missing.json", dir);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("missing.json"), std::string::npos) << r.output;
}

}  // namespace

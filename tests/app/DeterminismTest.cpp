// Same build, seed and inputs, same game: a bot drive of a shipped level in --fast mode ends in
// the same state hash every time, and a real-time run of a scenario ends in the same state as
// the --fast run of it. The hashes are printed so a change in them shows in the log.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempFolder.h"

using namespace testsupport;

namespace {

nlohmann::json runReport(const std::string& args) {
  testsupport::TempFolder dir;
  const std::string report = dir / "report.json";
  const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --seed 11 --data-dir " + (dir / "data") +
                          " --config-dir " + (dir / "config") + " --report " + report + " " + args + " >" +
                          (dir / "out.txt") + " 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(report);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Determinism, ABotDriveOfAShippedLevelEndsInTheSameStateEveryRun) {
  const std::string drive = "--fast --autoplay --mode stunt --level 1 --car 2";
  const nlohmann::json first = runReport(drive);
  const nlohmann::json second = runReport(drive);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  ASSERT_EQ(first["outcome"], "won");
  std::cout << "state hash after the drive: " << first["stateHash"].get<std::string>() << "\n";
  EXPECT_EQ(first["stateHash"], second["stateHash"]);
  EXPECT_EQ(first["physicsSteps"], second["physicsSteps"]);
  EXPECT_EQ(first["distance"], second["distance"]);
  EXPECT_EQ(first["coinsPaid"], second["coinsPaid"]) << "the random bonus follows the seed";
}

TEST(Determinism, AFastRunAndARealTimeRunWithTheSameInputsEndTheSame) {
  testsupport::TempFolder dir;
  // The line-up, the walk to the car and the boarding: 2.5 s of play, short enough for real time.
  const std::string scenario = dir / "walk.json";
  std::ofstream(scenario) << R"({"steps": [{"level": {"mode": "career", "level": 1}}, {"autoplay": {"driver": 2}},
                                           {"wait": 2.5}]})";
  const nlohmann::json fast = runReport("--fast --script " + scenario);
  const nlohmann::json realTime = runReport("--script " + scenario);
  ASSERT_FALSE(fast.is_discarded());
  ASSERT_FALSE(realTime.is_discarded());
  std::cout << "state hash after 2.5 s: " << fast["stateHash"].get<std::string>() << "\n";
  EXPECT_EQ(fast["frames"], realTime["frames"]);
  EXPECT_EQ(fast["stateHash"], realTime["stateHash"]);
}

}  // namespace

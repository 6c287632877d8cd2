// The autoplay bot wins every shipped level with every car model, in --fast runs of the real
// executable. One test case per level, so the levels run in parallel; each case drives every
// car and prints the bot's level time with it beside the level's par time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

using namespace testsupport;

namespace {

// One test case's parameters. Levels count from 1, so level 0 marks a placeholder whose mode holds
// the reason no levels were found.
struct ShippedLevel {
  std::string mode;  // as --mode takes it
  int level = 0;
  int cars = 0;
};

// The levels and cars of the shipped gameplay scene, read from its level controller.
std::vector<ShippedLevel> shippedLevels() {
  std::vector<ShippedLevel> out;
  std::ifstream in(std::string(STUNTCAR_CONTENT_DIR) + "/scenes/GamePlay.json");
  // With exceptions off, a missing or malformed scene gives a discarded value instead of throwing
  // while the tests are still being registered.
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return {{"unreadable", 0, 0}};
  for (const auto& object : scene.value("objects", nlohmann::json::array())) {
    for (const auto& c : object.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "_GameController") continue;
      const int cars = static_cast<int>(c.value("allPlayers", nlohmann::json::array()).size());
      const std::pair<const char*, const char*> lists[] = {
          {"career", "CareerModeLevels"}, {"free", "FreeModeLevels"}, {"stunt", "CarStuntModeLevels"}};
      for (const auto& [mode, list] : lists) {
        const int n = static_cast<int>(c.value(list, nlohmann::json::array()).size());
        // A list of three careers gives career 1, 2 and 3, each with the same car count.
        for (int i = 1; i <= n; ++i) out.push_back({mode, i, cars});
      }
    }
  }
  // An empty list would leave no case to run; this placeholder makes one that fails on its level
  // check.
  if (out.empty()) out.push_back({"none", 0, 0});
  return out;
}

class AutoplayEveryLevel : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(AutoplayEveryLevel, TheBotWinsWithEveryCar) {
  const ShippedLevel& l = GetParam();
  ASSERT_GT(l.level, 0) << "no levels found in the shipped gameplay scene (" << l.mode << ")";
  ASSERT_GT(l.cars, 0) << "no cars in the shipped gameplay scene";
  for (int car = 1; car <= l.cars; ++car) {
    // Made inside the loop, so no car starts with another's saves or is judged by another's
    // report.
    testsupport::TempFolder dir;
    const std::string report = dir / "report.json";
    const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --fast --autoplay --seed 1 --mode " + l.mode +
                            " --level " + std::to_string(l.level) + " --car " + std::to_string(car) + " --data-dir " +
                            (dir / "data") + " --config-dir " + (dir / "config") + " --report " + report + " >" +
                            (dir / "out.txt") + " 2>&1";
    const int status = std::system(cmd.c_str());
    // system() gives a wait status, not the exit code: on Linux an exit code of 3 arrives as 768.
    // A shell that ended any other way counts as -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::stringstream output;
    output << std::ifstream(dir / "out.txt").rdbuf();
    const std::string where = l.mode + " level " + std::to_string(l.level) + ", car " + std::to_string(car);
    // A run that died early leaves no whole report. Its output is printed instead, and the
    // remaining cars still get their turn.
    if (j.is_discarded()) {
      ADD_FAILURE() << where << ": no report (exit code " << code << ")\n" << output.str();
      continue;
    }
    EXPECT_EQ(j.value("outcome", ""), "won") << where << ": " << j.value("reason", "") << "\n" << output.str();
    // Checked apart from the outcome: a reported win with a nonzero exit code still fails.
    EXPECT_EQ(code, 0) << where;
    std::cout << where << ": the bot's level time " << j.value("levelTime", -1.0) << " s (par "
              << j.value("parTime", 0.0) << " s), " << j.value("simulatedSeconds", 0.0) << " s simulated in "
              << j.value("wallSeconds", 0.0) << " s\n";
  }
}

// GoogleTest needs unique names of letters, digits and underscores, such as career3. A second
// level controller in the scene would repeat them.
std::string caseName(const ::testing::TestParamInfo<ShippedLevel>& info) {
  return info.param.mode + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoplayEveryLevel, ::testing::ValuesIn(shippedLevels()), caseName);

}  // namespace

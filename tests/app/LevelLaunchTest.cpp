// The executable started straight in a level: choices the shipped game does not have are a
// clear error and exit code 2, and a --fast run writes the report of the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

using namespace testsupport;

namespace {

struct GameRun {
  // Stays -1 unless the command ended by a normal exit, so a run that was killed can match neither
  // the 0 nor the 2 the tests expect.
  int code = -1;
  std::string output;
};

// The shell splits args into words, so one string can carry several options, and a path in it must
// hold no spaces. Runs that share dir also share its data and config folders, while output.txt is
// overwritten by each run.
GameRun runGame(const std::string& args, const testsupport::TempFolder& dir) {
  const std::string out = dir / "output.txt";
  // The order of the redirections matters: stderr is joined to stdout after stdout has gone to the
  // file, so error messages land in output.txt too.
  const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --data-dir " + (dir / "data") + " --config-dir " +
                          (dir / "config") + " " + args + " >" + out + " 2>&1";
  // The result is a wait status, not the exit code: on Linux an exit with 2 arrives as 512, which
  // WEXITSTATUS turns back into 2.
  const int status = std::system(cmd.c_str());
  GameRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  r.output = text.str();
  return r;
}

TEST(LevelLaunch, AChoiceTheGameDoesNotHaveIsAnErrorNamingIt) {
  testsupport::TempFolder dir;
  struct Case {
    const char* args;
    const char* names;  // what the message must say
  } cases[] = {
      {"--mode career --level 999", "--level 999"},
      {"--mode stunt --level 999", "stunt mode has"},
      {"--mode free --car 999", "--car 999"},
      {"--mode career --paint 3", "--paint 3"},
      {"--mode career --driver 999", "--driver 999"},
  };
  // The frame limit ends the run even if a bad choice is accepted, so that case fails on its exit
  // code instead of playing on.
  for (const Case& c : cases) {
    const GameRun r = runGame(std::string(c.args) + " --fast --frames 5", dir);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.names), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(LevelLaunch, AFastRunStartsTheChosenLevelAndReportsIt) {
  testsupport::TempFolder dir;
  const std::string report = dir / "report.json";
  // 600 frames of 1/60 s: the driver line-up, nobody at the controls.
  const GameRun r = runGame("--fast --mode free --level 2 --car 2 --paint 2 --frames 600 --seed 7 --report " + report, dir);
  // Fatal, because the parsing below needs the report of a completed run.
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(report);
  ASSERT_TRUE(in) << "no report at " << report;
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["mode"], "free");
  EXPECT_EQ(j["level"], 2);
  EXPECT_EQ(j["car"], 2);
  EXPECT_EQ(j["paint"], 2);
  EXPECT_EQ(j["outcome"], "unfinished");
  EXPECT_EQ(j["attempts"], 1);
  EXPECT_EQ(j["frames"], 600);
  EXPECT_NEAR(j["simulatedSeconds"].get<double>(), 10.0, 1e-3);
  // 1200 steps over 600 frames is two per frame, a step of 1/120 s.
  EXPECT_EQ(j["physicsSteps"], 1200) << "a fast run keeps the fixed step";
  EXPECT_EQ(j["levelTime"], -1) << "the finish was not reached";
  // Only the presence of these keys is checked; wallSeconds, for one, differs from run to run.
  for (const char* key : {"coinsPicked", "coinsPaid", "chancesUsed", "distance", "headingTurn", "greatestHeight",
                          "climb", "airTime", "stuntRolls", "nitroUses", "wallSeconds", "parTime", "stateHash"})
    EXPECT_TRUE(j.contains(key)) << key;
}

TEST(LevelLaunch, AReportThatCannotBeWrittenFailsTheRun) {
  testsupport::TempFolder dir;
  // Nothing here creates no-such-folder, so the report has no directory to go into.
  const GameRun r = runGame("--fast --mode career --frames 5 --report " + (dir / "no-such-folder/report.json"), dir);
  EXPECT_EQ(r.code, 2) << "refused before the run, as a bad option is: " << r.output;
  EXPECT_NE(r.output.find("no-such-folder/report.json"), std::string::npos) << r.output;
}

}  // namespace

/*
 * Checks the game's command line in two ways: by calling the parser inside the test, and by
 * running the built executable through the shell. The parser tests pass their words through
 * parse() and read the returned error and options. The executable tests judge a run by its exit
 * code, and where the wording matters they redirect its output to a file and search that. Runs
 * that give a data and a config folder share fixed ones under /tmp, and no test needs another to
 * have run first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"

namespace {

// The program name fills argv[0], as it would in main. The pointers lead into args, a by-value
// copy that lives until parse returns, so argv must not outlast the call.
app::ParseResult parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"stuntcar"};
  for (auto& a : args) argv.push_back(a.c_str());
  return app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, AcceptsEveryOptionWithItsValue) {
  // Both spellings are covered: a value as the next word, and a value joined by an equals sign, as
  // in --config-dir=/tmp/c.
  auto r = parse({"--headless", "--data-dir", "/tmp/d", "--config-dir=/tmp/c", "--scene", "CarMenu", "--quit-after",
                  "1.5", "--frames", "10", "--seed", "42", "--log-file", "/tmp/l.log", "--ads", "slow", "--verbose"});
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.configDir, "/tmp/c");
  EXPECT_EQ(o.scene, "CarMenu");
  EXPECT_DOUBLE_EQ(*o.quitAfter, 1.5);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.logFile, "/tmp/l.log");
  EXPECT_EQ(o.ads, "slow");
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValuesWithOneLine) {
  // The rows cover unknown options, missing values, values out of range or not numbers, a value
  // given to a plain switch, and options that do not go together. 99999999999 does not fit in 32
  // bits, and "nan" is text that common number parsers accept, so it needs its own row.
  std::vector<std::vector<std::string>> bad = {
      {"--bogus"},        {"--frames"},          {"--frames", "0"},       {"--frames", "ten"},
      {"--seed", "-1"},   {"--seed", "99999999999"}, {"--quit-after", "-2"}, {"--quit-after", "nan"},
      {"--ads", "maybe"}, {"--analytics", "on"}, {"--scene", ""},       {"--headless=yes"},      {"--screenshot", "a.png"},
      {"--fast"},  // a window keeps to real time
      {"--headless", "--mode", "arcade"}, {"--level", "0"}, {"--car", "-1"}, {"--paint", "two"}, {"--driver", ""},
      {"--scene", "CarMenu", "--level", "2"}, {"--scene", "CarMenu", "--autoplay"}, {"--report", ""},
      {"--autoplay", "--script", "s.json"},
  };
  for (auto& args : bad) {
    auto r = parse(args);
    EXPECT_FALSE(r.error.empty()) << args[0];
    // The message must hold no line break at all, not even at its end.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(CommandLine, StraightIntoALevelTakesTheGivenChoicesAndFirstValuesForTheRest) {
  struct Case {
    std::vector<std::string> args;
    CurrentMode mode;
    int level, car, paint, driver;
  };
  // A single one of these options is enough to fill in the level choice. {"--car", "5"} gives
  // career mode, level 1, car 5, paint 1 and driver 1.
  const Case cases[] = {
      {{"--mode", "stunt", "--level", "4", "--car", "3", "--paint", "2", "--driver", "2"}, CurrentMode::CarStuntMode, 4, 3, 2, 2},
      {{"--mode=free"}, CurrentMode::FreeMode, 1, 1, 1, 1},
      {{"--car", "5"}, CurrentMode::CareerMode, 1, 5, 1, 1},
      {{"--autoplay"}, CurrentMode::CareerMode, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    auto r = parse(c.args);
    ASSERT_EQ(r.error, "") << c.args[0];
    // Stops the test here on an empty level, because the next line dereferences it.
    ASSERT_TRUE(r.options.level.has_value()) << c.args[0];
    const app::LevelChoice& l = *r.options.level;
    EXPECT_EQ(l.mode, c.mode) << c.args[0];
    EXPECT_EQ(l.level, c.level) << c.args[0];
    EXPECT_EQ(l.car, c.car) << c.args[0];
    EXPECT_EQ(l.paint, c.paint) << c.args[0];
    EXPECT_EQ(l.driver, c.driver) << c.args[0];
  }
  EXPECT_FALSE(parse({"--headless"}).options.level.has_value()) << "without them the game starts at the first scene";
}

// std::system returns a wait status, not an exit code, hence the two macros. A crash comes back as
// -1 or as the shell's 128 plus the signal number, and neither matches a code expected below.
int runExe(const std::string& args) {
  std::string cmd = std::string(STUNTCAR_EXE) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The codes tell the outcomes apart: 0 for a finished run or the help text, 2 for a refused
// command line, 1 for a scene that cannot be found.
TEST(Executable, HeadlessRunLoadsTheFirstSceneAndExitsCleanly) {
  EXPECT_EQ(runExe("--headless --quit-after 1"), 0);
  EXPECT_EQ(runExe("--headless --frames 3 --data-dir /tmp/stuntcar-test-data --config-dir /tmp/stuntcar-test-config"), 0);
  EXPECT_EQ(runExe("--bogus"), 2);
  EXPECT_EQ(runExe("--headless --frames 3 --scene NoSuchScene"), 1);
  EXPECT_EQ(runExe("--help"), 0);
}

// A report or screenshot that cannot be written (no folder for it, or a folder in its place) is
// told before the run, with exit code 2, instead of after a whole bot run (which then ended with
// code 1 and no report).
TEST(Executable, AnOutputFileInAFolderThatCannotTakeItIsRefusedBeforeTheRun) {
  const std::string out = "/tmp/stuntcar-output-folder.txt";
  // A regular file in the build folder, so a path below it has a file where a folder is needed.
  const std::string notAFolder = std::string(STUNTCAR_BINARY_DIR) + "/CMakeCache.txt";
  struct Case {
    std::string args;
    std::string told;
  };
  const Case cases[] = {
      {"--headless --fast --autoplay --report /nonexistent/r.json", "--report /nonexistent/r.json: there is no folder /nonexistent"},
      {"--headless --fast --autoplay --report " + notAFolder + "/r.json", "there is no folder " + notAFolder},
      {"--frames 5 --screenshot /nonexistent/shot.png", "--screenshot /nonexistent/shot.png: there is no folder /nonexistent"},
      {"--headless --fast --autoplay --report " + std::string(STUNTCAR_BINARY_DIR), "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The output goes to the file first and stderr then follows it. Each case truncates the file,
    // so text holds one run only.
    const std::string cmd = std::string(STUNTCAR_EXE) + " " + c.args +
                            " --data-dir /tmp/stuntcar-test-data --config-dir /tmp/stuntcar-test-config >" + out + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 2) << text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    // None of the expected messages contains this word, so finding it would mean the bot had
    // started.
    EXPECT_EQ(text.find("autoplay"), std::string::npos) << "nothing was played: " << text;
  }
  std::remove(out.c_str());
}

TEST(Executable, WindowedRunUnderAVirtualScreenWritesTheScreenshot) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  // The folder has to exist first, since a screenshot into a missing folder is refused. Removing
  // the old picture makes sure the one read below comes from this run.
  std::filesystem::create_directories(std::string(STUNTCAR_BINARY_DIR) + "/test-output");
  std::string png = std::string(STUNTCAR_BINARY_DIR) + "/test-output/app-window.png";
  std::remove(png.c_str());
  std::string cmd = std::string(STUNTCAR_SOURCE_DIR "/tests/support/with-virtual-screen" " ") + STUNTCAR_EXE +
                    " --frames 20 --screenshot " + png +
                    " --data-dir /tmp/stuntcar-test-data --config-dir /tmp/stuntcar-test-config >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr) << png;
  // A PNG file starts with an eight-byte signature whose second to fourth bytes are the letters
  // PNG.
  unsigned char magic[8] = {};
  EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
  EXPECT_EQ(magic[3], 'G');
}

TEST(Executable, WithoutADisplayTheWindowedRunFailsAndSuggestsHeadless) {
  std::string out = "/tmp/stuntcar-nodisplay.txt";
  // Both variables are removed for the child process only, so the test also works from a desktop
  // session.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(STUNTCAR_EXE) +
                    " --frames 3 --data-dir /tmp/stuntcar-test-data --config-dir /tmp/stuntcar-test-config >" + out +
                    " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  FILE* f = std::fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[4096] = {};
  // One byte fewer than the buffer is read, so the zero-filled buffer stays terminated when it is
  // printed on failure.
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buf, n).find("--headless"), std::string::npos) << buf;
}

}  // namespace

// A process that is killed while it saves must never leave a save file that fails to load.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "support/SaveFixture.h"
#include "platform/io/Log.h"

using namespace testsupport;

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The child: saves a record that changes size and content on every round, until killed.
[[noreturn]] void saveForever() {
  for (int round = 0; round < 1000000; ++round) {
    SaveData& d = *SaveData::Instance;
    d.Coins = round;
    d.CareerLevel = 1 + round % 30;
    d.Players.assign(static_cast<size_t>(round % 7), PlayerStats{"car " + std::to_string(round), round % 2 == 0});
    SaveLoad::SaveProgress();
  }
  _exit(0);
}

size_t leftoverTemporaryFiles(const std::string& folder) {
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) ++n;
  return n;
}

}  // namespace

using SaveCrashTest = SaveFixture;

TEST_F(SaveCrashTest, KilledWhileSavingNeverLeavesAnUnreadableFile) {
  SaveData::Instance->Coins = 1;
  ASSERT_TRUE(SaveLoad::SaveProgress());

  // Time one save so that the kills can be spread over whole saves.
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveLoad::SaveProgress());
  double saveMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();

  std::mt19937 pick(12345);
  // A fixed number of kills, not a time budget: on a loaded machine a budget gave too few.
  constexpr int kKills = 200;
  int runs = 0, lastCoins = -1, progressed = 0;
  size_t midWrite = 0;
  while (runs < kKills) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever();

    // Kill at a random moment within the first few saves.
    long delayMicros = std::uniform_int_distribution<long>(0, static_cast<long>(saveMicros * 6) + 200)(pick);
    timespec pause{0, delayMicros * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ++runs;

    ASSERT_TRUE(engine::Files::Exists(savePath())) << "run " << runs;
    midWrite += leftoverTemporaryFiles(dir.path()) > 0 ? 1 : 0;
    LogCapture log;
    SaveData& loaded = loadFresh();
    ASSERT_EQ(leftoverTemporaryFiles(dir.path()), 0u) << "the load clears what a killed save left";
    ASSERT_EQ(log.count(LogLevel::Warning, ""), 0) << "run " << runs << ": " << log.lines().front().text;
    progressed += loaded.Coins != lastCoins ? 1 : 0;
    lastCoins = loaded.Coins;
  }
  std::printf("[ measured ] one save %.0f us; %d kills; %d reloads saw new progress; %zu kills hit mid-write "
              "(left a temporary file)\n",
              saveMicros, runs, progressed, midWrite);
  EXPECT_GT(progressed, 0) << "the child must get saves done between kills";
}

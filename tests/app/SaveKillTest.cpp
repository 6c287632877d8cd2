// The game's own executable killed in the middle of a save, then started again: the save file is
// always the old progress or the new, whole, and the next start loads it without a reset. Kills
// land at random moments and right after each step of the atomic write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "platform/core/JsonRecord.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A save whose digest holds: 100 coins and one car the vehicle selection does not have. Opening
// the vehicle selection makes the list the shipped cars' and saves: that is the new progress.
std::string oldSave() {
  SaveData old(false, 1, 100, {{"Old A", false}});
  old.CareerLevel = 4;
  old.hashOfSaveData = SaveLoad::HashGenerator(engine::JsonRecord::toJson(SaveData(false, 1, 100, old.Players)));
  return engine::JsonRecord::toJson(old);
}

bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class SaveKill : public ::testing::Test {
 protected:
  std::string data() const { return dir / "data"; }
  std::string save() const { return data() + "/SavedGame.json"; }

  /// Starts the game on the vehicle selection; returns its process id. `killAt` names a step of
  /// the save for the preloaded killer (empty: none).
  pid_t start(const std::string& killAt, const std::string& logName) const {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      if (!killAt.empty()) {
        ::setenv("LD_PRELOAD", KILL_AT_SAVE_STEP, 1);
        ::setenv("STUNTCAR_KILL_AT", killAt.c_str(), 1);
        // A sanitizer build's runtime would otherwise insist on being loaded first.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        ::setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
      }
      const std::string log = dir / logName;
      std::freopen(log.c_str(), "w", stdout);
      std::freopen(log.c_str(), "a", stderr);
      const std::string dataDir = data(), configDir = dir / "config";
      ::execl(STUNTCAR_EXE, STUNTCAR_EXE, "--headless", "--fast", "--frames", "20", "--scene", "VehicleSelection",
              "--data-dir", dataDir.c_str(), "--config-dir", configDir.c_str(), "--seed", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  void writeSave(const std::string& bytes) const { std::ofstream(save(), std::ios::binary | std::ios::trunc) << bytes; }
  static int wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  testsupport::TempFolder dir;
};

TEST_F(SaveKill, TheSavedProgressIsAlwaysTheOldOrTheNew) {
  fs::create_directories(data());
  const std::string oldBytes = oldSave();
  writeSave(oldBytes);
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(wait(start("", "clean.log")), 0) << readFile(dir / "clean.log");
  const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const std::string newBytes = readFile(save());
  ASSERT_NE(newBytes, oldBytes) << "the run saves new progress";
  ASSERT_EQ(newBytes.find("\"Old A\""), std::string::npos) << newBytes;
  ASSERT_NE(newBytes.find("\"Hatch\""), std::string::npos) << newBytes;
  ASSERT_NE(newBytes.find("\"Coins\": 100,"), std::string::npos) << "the old progress was loaded, not reset";

  // Started again after the kill, the game loads what is there without a reset and saves again.
  auto restartLoadsIt = [&](const std::string& what) {
    ASSERT_EQ(wait(start("", "restart.log")), 0) << what;
    const std::string log = readFile(dir / "restart.log");
    EXPECT_EQ(log.find("modification detected"), std::string::npos) << what << ": " << log;
    EXPECT_EQ(log.find("could not be"), std::string::npos) << what << ": " << log;
    // The progress is still there (a reset would give 0 coins); the car list is reconciled again.
    const std::string after = readFile(save());
    EXPECT_NE(after.find("\"Coins\": 100,"), std::string::npos) << what << ": " << after;
    EXPECT_NE(after.find("\"Hatch\""), std::string::npos) << what << ": " << after;
    for (const auto& e : fs::directory_iterator(data()))
      EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << what << ": " << e.path();
  };

  struct Step {
    const char* killAt;
    bool renamed;  // the new file is in place
  };
  const Step steps[] = {{"opened", false}, {"written", false}, {"flushed", false},
                        {"closed", false}, {"renamed", true},  {"folder-flushed", true}};
  for (const Step& step : steps) {
    writeSave(oldBytes);
    ASSERT_TRUE(killed(wait(start(step.killAt, "killed.log")))) << step.killAt << ": " << readFile(dir / "killed.log");
    EXPECT_EQ(readFile(save()), step.renamed ? newBytes : oldBytes) << "killed once " << step.killAt;
    restartLoadsIt(std::string("killed once ") + step.killAt);
  }

  std::mt19937 pick(2024);
  std::uniform_real_distribution<double> when(0.0, 1.2 * runSeconds);
  int sawOld = 0, sawNew = 0;
  for (int i = 0; i < 8; ++i) {
    writeSave(oldBytes);
    pid_t pid = start("", "killed.log");
    std::this_thread::sleep_for(std::chrono::duration<double>(when(pick)));
    ::kill(pid, SIGKILL);
    wait(pid);
    const std::string after = readFile(save());
    EXPECT_TRUE(after == oldBytes || after == newBytes) << "random kill " << i << " left:\n" << after;
    sawOld += after == oldBytes;
    sawNew += after == newBytes;
    restartLoadsIt("random kill " + std::to_string(i));
  }
  std::printf("random kills: %d left the old progress, %d the new\n", sawOld, sawNew);
}

}  // namespace

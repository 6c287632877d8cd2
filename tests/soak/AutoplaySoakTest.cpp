// The soak: the autoplay bot plays every shipped level five times in one process, each level
// with the next car model in turn, as `--headless --fast --autoplay` would. Every run must be
// won without an error line, and the memory the game holds may grow by less than 5 % from the end
// of the second round to the end of the last (the first round warms caches and allocators up):
// its resident memory, or under AddressSanitizer the bytes allocated and not yet freed (see held()).
// Long: scripts/soak builds it with AddressSanitizer and runs it; it is not part of ctest.
// SOAK_ROUNDS=N plays N rounds instead, and SOAK_LEVELS=N only the first N levels of each mode
// (CI's short form under the sanitizers); the memory check needs three rounds or more.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "autoplay/AutoplayBot.h"
#include "gameplay/_GameController.h"
#include "platform/core/Core.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/TempFolder.h"

using namespace testsupport;

namespace {

// A positive count from the environment, or `fallback`.
int countFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The memory the game holds, in kB. Under AddressSanitizer resident memory also counts the
// sanitizer's shadow of every address its allocator has handed out, which grows as large blocks
// land at new addresses while the game keeps no more (seen: resident memory up 10 % over six
// rounds of one level a mode, the bytes allocated at each round's end the same to the byte), so
// there the allocated bytes are what is compared.
double held() {
#ifdef SOAK_UNDER_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / 1024.0;
#else
  return static_cast<double>(residentKilobytes());
#endif
}

struct LevelCount {
  CurrentMode mode;
  int levels;
};

// The levels and cars the shipped gameplay scene has.
std::vector<LevelCount> shippedLevels(const testsupport::TempFolder& dir, int& cars) {
  engine::DataFolder::configure({dir.path(), dir / "config"});
  engine::Engine e;
  app::Options options;
  options.headless = true;
  app::installSystems(e, options);
  e.scenes().loadNow("GamePlay");
  auto* level = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  cars = static_cast<int>(level->allPlayers.size());
  return {{CurrentMode::CareerMode, static_cast<int>(level->CareerModeLevels.size())},
          {CurrentMode::FreeMode, static_cast<int>(level->FreeModeLevels.size())},
          {CurrentMode::CarStuntMode, static_cast<int>(level->CarStuntModeLevels.size())}};
}

TEST(Soak, EveryLevelFiveTimesInOneProcessWinsAndKeepsItsMemory) {
  const int kRounds = countFromEnvironment("SOAK_ROUNDS", 5);
  const int levelsPerMode = countFromEnvironment("SOAK_LEVELS", 1000);
  testsupport::TempFolder dir;
  engine::Log::setConsoleLevel(engine::LogLevel::Error);
  engine::Application::setUrlSink([](const std::string&) {});
  int cars = 0;
  const std::vector<LevelCount> levels = shippedLevels(dir, cars);
  ASSERT_GT(cars, 0);
  // Only error lines are kept: the game logs lines every frame, and keeping them all would be
  // the memory growth this test looks for.
  std::string errors;
  const int listener = engine::Log::addListener([&errors](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors += line + "\n";
  });
  std::vector<double> kept;
  int runs = 0;
  for (int round = 1; round <= kRounds; ++round) {
    for (const LevelCount& m : levels) {
      for (int n = 1; n <= std::min(m.levels, levelsPerMode); ++n) {
        ++runs;
        engine::Preferences::Unload();
        GameManager::ResetToDefaults();
        SaveData::Instance.reset();
        engine::EngineOptions engineOptions;
        engineOptions.seed = static_cast<uint64_t>(runs);
        engine::Engine e(engineOptions);
        app::Options options;
        options.headless = true;
        app::installSystems(e, options);
        auto* bot = e.addSystem(std::make_unique<autoplay::AutoplayBot>());
        app::LevelChoice choice;
        choice.mode = m.mode;
        choice.level = n;
        choice.car = (runs - 1) % cars + 1;
        ASSERT_EQ(app::enterLevel(e, choice), "");
        for (int frame = 0; frame < 60 * 900 && !e.quitRequested(); ++frame) e.step(1.0f / 60);
        EXPECT_TRUE(bot->won()) << app::modeOptionName(m.mode) << " level " << n << ", car " << choice.car
                                << ", round " << round << ": " << bot->reason();
      }
    }
    kept.push_back(held());
    std::cout << "round " << round << ": resident " << residentKilobytes() << " kB, held " << kept.back() << " kB"
              << std::endl;
  }
  engine::Log::removeListener(listener);
  EXPECT_EQ(errors, "");
  engine::Application::setUrlSink({});
  engine::DataFolder::configure({});
  if (kRounds < 3) return;  // growth from the second round to the last needs a round between them
  ASSERT_GT(kept[1], 0);
  const double growth = (kept.back() - kept[1]) / kept[1];
  std::cout << "memory held from round 2 to round " << kRounds << ": " << growth * 100 << " %\n";
  EXPECT_LT(growth, 0.05);
}

}  // namespace

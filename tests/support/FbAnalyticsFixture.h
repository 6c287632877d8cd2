/*
 * Gives each test its own temporary data folder, default game state and an engine that owns the
 * analytics service. SetUp prepares the folder and state before makeEngine builds the engine; a
 * test can call makeEngine again to try another dependency result. ready then steps frames until
 * the check has finished, and the two readers return what was sent and what was logged.
 */
#pragma once
// An engine with the local analytics service writing into a fresh data folder, for the tests
// of FbAnalytics and FireBaseListener. Frames are 10 ms of real time.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "support/TempFolder.h"
#include "services/FbAnalytics.h"
#include "services/Logger.h"
#include "state/GameManager.h"

namespace testsupport {

class FbAnalyticsFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.01f;

  void SetUp() override {
    engine::DataFolder::configure({folder.path(), folder / "config"});
    engine::Preferences::Unload();
    GameManager::ResetToDefaults();
    Kestrel_Logger::Logger::IsActivated = true;
    makeEngine(engine::DependencyStatus::Available);
  }
  void TearDown() override {
    // The engine goes first, while the data folder still points at the temporary one.
    engine_.reset();
    engine::Preferences::Unload();
    engine::DataFolder::configure({});
  }

  void makeEngine(engine::DependencyStatus result) {
    // Without this reset the old engine would still be alive while the new one is constructed.
    // Replacing it also ends the old service, so pointers to that must not be kept.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine::AnalyticsSettings s;
    s.dependencyResult = result;
    s.checkLatencySeconds = 0.2;
    service = engine_->addSystem(std::make_unique<engine::AnalyticsService>(s));
  }

  /// Steps until the analytics is ready (the dependency check's 0.2 s).
  FbAnalytics* ready() {
    FbAnalytics* analytics = FbAnalytics::Instance();
    // At most 100 steps of 0.01 s, or 1 s against a 0.2 s check, so a failed start ends in the
    // expectation below instead of a hang.
    for (int i = 0; i < 100 && !analytics->InitSuccessful; ++i) engine_->step(kFrame);
    EXPECT_TRUE(analytics->InitSuccessful);
    return analytics;
  }

  std::vector<std::string> sentNames() const {
    std::vector<std::string> out;
    for (auto& e : service->sentEvents()) out.push_back(e.name);
    return out;
  }
  std::vector<std::string> eventLogLines() const {
    std::vector<std::string> out;
    // If the file cannot be opened, the loop reads nothing and the result is empty.
    std::ifstream in(folder / "EventLog.txt");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  testsupport::TempFolder folder;
  std::unique_ptr<engine::Engine> engine_;
  engine::AnalyticsService* service = nullptr;
};

}  // namespace testsupport

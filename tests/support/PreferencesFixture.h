#pragma once
// A preferences store in a fresh config folder of its own, unloaded before and after each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "support/TempFolder.h"

namespace testsupport {

class PreferencesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DataFolder::configure({dir / "data", dir / "config"});
    engine::Preferences::Unload();
  }
  void TearDown() override {
    engine::Preferences::Unload();
    engine::DataFolder::configure({});
  }
  std::string prefsFile() const { return dir / "config/prefs.json"; }
  std::string badFile() const { return dir / "config/prefs.json.bad"; }
  /// Replaces the config folder with one holding exactly this preferences text.
  void writePrefs(const std::string& text) {
    std::filesystem::remove_all(dir / "config");
    engine::Files::CreateDirectories(dir / "config");
    std::ofstream(prefsFile(), std::ios::binary) << text;
  }

  testsupport::TempFolder dir;
};

}  // namespace testsupport

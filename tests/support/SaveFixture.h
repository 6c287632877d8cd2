#pragma once
// A fresh persistent data folder and a fresh SaveData::Instance for each test.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

inline void PrintTo(const PlayerStats& p, std::ostream* os) { *os << "{\"" << p.Name << "\", " << (p.Lock ? "locked" : "unlocked") << "}"; }

namespace testsupport {

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DataFolder::configure({dir.path(), dir / "config"});
    SaveData::Instance = std::make_shared<SaveData>();
  }
  void TearDown() override {
    SaveData::Instance.reset();
    engine::DataFolder::configure({});
  }

  std::string savePath() const { return dir / "SavedGame.json"; }
  std::string fileText() const { return engine::Files::ReadAll(savePath()).text; }
  void writeFile(const std::string& text) const { std::ofstream(savePath(), std::ios::binary) << text; }
  /// A fresh record loaded from the file, as the first scene of a run does.
  SaveData& loadFresh() {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveLoad::LoadProgress();
    return *SaveData::Instance;
  }

  testsupport::TempFolder dir;
};

}  // namespace testsupport

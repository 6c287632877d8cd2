// Damaged save files: whatever is in "SavedGame.json", LoadProgress neither crashes nor throws,
// ends with either the saved progress or the defaults (with a warning saying why), and leaves
// a file that the next run loads cleanly.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/SaveFixture.h"
#include "platform/core/JsonRecord.h"
#include "platform/io/Log.h"
#include "support/Mutations.h"

using namespace testsupport;

using engine::LogCapture;
using engine::LogLevel;

namespace {

const char* kModified = "Save file modification detected, Resetting your progress !";
const char* kUnreadable = "could not be loaded";

class SaveFileMutationTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    SaveData& record = *SaveData::Instance;
    record.RemoveAds = true;
    record.Level = 3;
    record.CareerLevel = 7;
    record.FreeLevel = 2;
    record.Coins = 12345;
    record.Players = {{"Bugatti", false}, {"Coupe", true}, {"Cam\xC3\xA9lia", false}};
    ASSERT_TRUE(SaveLoad::SaveProgress());
    valid = record;
    validText = fileText();
  }

  // The load of one file's text, checked against what a load may end with.
  void loadAndCheck(const std::string& text, const std::string& what) {
    writeFile(text);
    LogCapture log;
    EXPECT_NO_THROW(loadFresh()) << what;
    ASSERT_TRUE(SaveData::Instance) << what;
    const SaveData loaded = *SaveData::Instance;

    EXPECT_EQ(log.countExact("Game Load Successful --> " + savePath()), 1) << what;
    const bool modified = log.countExact(kModified) == 1;
    const bool unreadable = log.count(LogLevel::Warning, kUnreadable) == 1;
    EXPECT_LE(int(modified) + int(unreadable), 1) << what;
    if (modified || unreadable) {
      EXPECT_EQ(loaded.RemoveAds, SaveData().RemoveAds) << what;
      SaveData expected;
      expected.hashOfSaveData = loaded.hashOfSaveData;
      EXPECT_EQ(loaded, expected) << what << "\nthe reset record is not the defaults";
      if (unreadable) {
        EXPECT_TRUE(log.contains(savePath())) << what << "\nthe warning does not name the file";
      }
    } else {
      // Accepted: the digest covers these, so they are the saved ones; the level counters are
      // not covered and may be whatever valid number the file holds.
      EXPECT_EQ(loaded.RemoveAds, valid.RemoveAds) << what;
      EXPECT_EQ(loaded.Level, valid.Level) << what;
      EXPECT_EQ(loaded.Coins, valid.Coins) << what;
      EXPECT_EQ(loaded.Players, valid.Players) << what;
      EXPECT_EQ(loaded.hashOfSaveData, valid.hashOfSaveData) << what;
    }

    // The next run finds a sound file and the same progress.
    LogCapture again;
    EXPECT_NO_THROW(loadFresh()) << what;
    EXPECT_EQ(again.count(LogLevel::Warning, ""), 0) << what << "\nthe file left behind does not load cleanly";
    EXPECT_EQ(*SaveData::Instance, loaded) << what << "\nthe file left behind holds other progress";
  }

  SaveData valid;
  std::string validText;
};

}  // namespace

TEST_F(SaveFileMutationTest, TheUndamagedFileLoadsAsSaved) {
  loadAndCheck(validText, "the file as saved");
  EXPECT_EQ(*SaveData::Instance, valid);
}

TEST_F(SaveFileMutationTest, SeededRandomDamageNeverLosesTheFileOrTheRecord) {
  int accepted = 0, reset = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    testsupport::Mutator mutator(seed);
    const std::string damaged = mutator.damage(validText, true);
    loadAndCheck(damaged, "seed " + std::to_string(seed) + ": " + mutator.describe());
    if (HasFatalFailure()) return;
    (SaveData::Instance->Coins == valid.Coins ? accepted : reset)++;
  }
  // Both outcomes must have been exercised, or the damage is not reaching the checks.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(reset, 0);
}

TEST_F(SaveFileMutationTest, EveryValueReplacedByEveryOtherKind) {
  // Each member's value swapped for each kind of JSON value and each extreme number.
  const char* keys[] = {"RemoveAds", "Level", "CareerLevel", "FreeLevel", "CarStuntLevel", "GTStuntLevel",
                        "Coins", "Players", "hashOfSaveData", "Name", "Lock"};
  for (const char* key : keys) {
    const std::string quoted = std::string("\"") + key + "\": ";
    const size_t at = validText.find(quoted);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t start = at + quoted.size();
    size_t end = start;
    if (validText[start] == '[') {
      end = validText.find("\n    ]", start) + 6;
    } else {
      while (end < validText.size() && validText[end] != ',' && validText[end] != '\n') ++end;
    }
    for (const std::string& value : testsupport::Mutator::replacementValues()) {
      std::string text = validText;
      text.replace(start, end - start, value);
      loadAndCheck(text, std::string(key) + " = " + value.substr(0, 40));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(SaveFileMutationTest, WholeFileOddities) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string cases[] = {"",
                               " ",
                               "\xEF\xBB\xBF" + validText,  // a byte-order mark
                               validText + "\n{}",          // trailing content
                               "null",
                               "[]",
                               "\"text\"",
                               "1e400",
                               deep,
                               "{\"Players\": " + deep + "}",
                               std::string("\0\0\0\0", 4),
                               validText.substr(0, validText.size() / 2)};
  for (const std::string& text : cases) {
    loadAndCheck(text, "file text " + text.substr(0, 40));
    if (HasFatalFailure()) return;
  }
}

TEST_F(SaveFileMutationTest, MembersDuplicatedWithOtherValues) {
  // The parser keeps the last of duplicated keys: a second "Coins" decides, and the digest
  // then judges it.
  std::string text = validText;
  text.insert(text.find("\"hashOfSaveData\""), "\"Coins\": 999999,\n    ");
  loadAndCheck(text, "second Coins member");
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  text = validText;
  text.insert(text.find("\"hashOfSaveData\""), "\"CareerLevel\": 40,\n    ");
  loadAndCheck(text, "second CareerLevel member");
  EXPECT_EQ(SaveData::Instance->CareerLevel, 40) << "the level counters are outside the digest";
}

TEST_F(SaveFileMutationTest, AFolderAtTheSavePathKeepsTheProgressInMemory) {
  std::filesystem::remove(savePath());
  std::filesystem::create_directory(savePath());
  LogCapture log;
  EXPECT_NO_THROW(loadFresh());
  ASSERT_TRUE(SaveData::Instance);
  SaveData expected;
  expected.hashOfSaveData = SaveData::Instance->hashOfSaveData;
  EXPECT_EQ(*SaveData::Instance, expected);
  EXPECT_EQ(log.count(LogLevel::Warning, savePath() + " could not be read"), 1) << "the failed read names the path";
  EXPECT_TRUE(SaveLoad::SavingBlocked()) << "nothing is written over what could not be read";
  EXPECT_TRUE(std::filesystem::is_directory(savePath())) << "a folder the game did not make is not removed";

  // Once the folder is gone the progress is written again.
  std::filesystem::remove(savePath());
  SaveData::Instance->Coins = 40;
  EXPECT_TRUE(SaveLoad::SaveProgress());
  EXPECT_EQ(loadFresh().Coins, 40);
}

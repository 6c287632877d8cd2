// Best times and medals: recorded once per win and only when faster, the medal table around
// each threshold, and a damaged records file that costs only the records.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "support/SaveFixture.h"
#include "platform/io/Log.h"
#include "state/LevelRecords.h"

using namespace testsupport;

namespace {

TEST(Medals, ThresholdsAroundPar) {
  struct Case {
    double seconds;
    double par;
    Medal medal;
  } cases[] = {
      {50.0, 100.0, Medal::Gold},   {110.0, 100.0, Medal::Gold},   {110.01, 100.0, Medal::Silver},
      {130.0, 100.0, Medal::Silver}, {130.01, 100.0, Medal::Bronze}, {160.0, 100.0, Medal::Bronze},
      {160.01, 100.0, Medal::None},  {40.0, 0.0, Medal::None},       {40.0, -5.0, Medal::None},
      {std::numeric_limits<double>::quiet_NaN(), 100.0, Medal::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(medalFor(c.seconds, c.par), c.medal) << c.seconds << " s on par " << c.par;
  }
}

class LevelRecordsTest : public SaveFixture {
 protected:
  std::string recordsPath() const { return dir / LevelRecords::kFileName; }
};

TEST_F(LevelRecordsTest, AWinIsRecordedOnlyWhenItBeatsTheBest) {
  LevelRecords records = LevelRecords::load(recordsPath());
  EXPECT_FALSE(records.best(CurrentMode::CareerMode, 2));
  EXPECT_TRUE(records.record(CurrentMode::CareerMode, 2, 71.5)) << "the first win is a best";
  EXPECT_FALSE(records.record(CurrentMode::CareerMode, 2, 80.0)) << "slower";
  EXPECT_FALSE(records.record(CurrentMode::CareerMode, 2, 71.5)) << "equal is not new";
  EXPECT_TRUE(records.record(CurrentMode::CareerMode, 2, 64.25, 60.0));
  EXPECT_FALSE(records.record(CurrentMode::CareerMode, 3, 0.0)) << "no time is no record";
  EXPECT_FALSE(records.record(CurrentMode::CareerMode, 3, std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(records.best(CurrentMode::FreeMode, 2)) << "modes keep their own records";
  ASSERT_TRUE(records.save(recordsPath()));

  LevelRecords again = LevelRecords::load(recordsPath());
  ASSERT_TRUE(again.best(CurrentMode::CareerMode, 2));
  EXPECT_EQ(again.best(CurrentMode::CareerMode, 2)->time, 64.25);
  EXPECT_EQ(again.best(CurrentMode::CareerMode, 2)->par, 60.0);
  EXPECT_EQ(again.best(CurrentMode::CareerMode, 2)->medal(), Medal::Gold) << "the medal follows from the kept par";
  EXPECT_FALSE(again.best(CurrentMode::CareerMode, 3));
}

TEST_F(LevelRecordsTest, ADamagedFileGivesAWarningAndAnEmptyTableAndLeavesTheSaveAlone) {
  SaveData::Instance->Coins = 12345;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const std::string save = fileText();
  const char* damaged[] = {
      "{\"format\": 1, \"levels\": {\"career/1\": ",        // cut short
      "[1, 2, 3]",                                          // not an object
      "{\"format\": 9, \"levels\": {}}",                    // a format this build does not read
      "{\"format\": 1, \"levels\": {\"career/1\": {\"time\": -3, \"par\": 0}}}",   // a negative time
      "{\"format\": 1, \"levels\": {\"career/1\": {\"time\": \"x\", \"par\": 0}}}", // a time of the wrong kind
      "{\"format\": 1, \"levels\": {\"career/1\": {\"time\": 50}}}",               // no par
      // a format beyond the int range that would wrap round to 1
      "{\"format\": 4294967297, \"levels\": {\"career/1\": {\"time\": 50, \"par\": 40}}}",
  };
  for (const char* text : damaged) {
    std::ofstream(recordsPath(), std::ios::binary | std::ios::trunc) << text;
    engine::LogCapture log;
    LevelRecords records = LevelRecords::load(recordsPath());
    EXPECT_FALSE(records.best(CurrentMode::CareerMode, 1)) << text;
    EXPECT_TRUE(log.contains(recordsPath())) << "the warning names the file: " << text;
    EXPECT_EQ(engine::Files::ReadAll(recordsPath() + ".bad").text, text) << "the damaged file is kept";
    EXPECT_EQ(fileText(), save) << "the saved progress is untouched";
  }
  // None of the damaged files replaced the copy of another: the earlier ones are numbered in
  // the order they came.
  for (size_t i = 0; i + 1 < std::size(damaged); ++i)
    EXPECT_EQ(engine::Files::ReadAll(recordsPath() + ".bad." + std::to_string(i + 2)).text, damaged[i]);
  // A copy that cannot be kept is said, with what that means for the damaged file.
  std::filesystem::remove(recordsPath() + ".bad");
  std::filesystem::create_directory(recordsPath() + ".bad");
  std::ofstream(recordsPath(), std::ios::binary | std::ios::trunc) << damaged[0];
  {
    engine::LogCapture log;
    LevelRecords::load(recordsPath());
    EXPECT_TRUE(log.contains("no copy could be kept (" + recordsPath() + ".bad")) << log.lines()[0].text;
    EXPECT_TRUE(log.contains("so the next best time replaces it"));
  }
}

}  // namespace

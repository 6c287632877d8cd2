// The event log's line format, its switch, and appends that fail without stopping the game;
// the screen-flow lines of LogEvents.
#include "services/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "support/TempFolder.h"
#include "services/AdsManager_Admob.h"
#include "services/LogEvents.h"

using namespace testsupport;

// A writer with no namespace, as the game's own classes are.
struct EventLogWriter {};

namespace {

using Kestrel_Logger::Logger;

// Returns the file's lines without their line ends. A file that is missing or cannot be opened
// gives an empty list and no error, so callers check the size before indexing.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Sends the event log to a temporary folder and sets the static switch to true around each test,
// so that one test switching it off does not silence the next.
class LoggerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DataFolder::configure({folder.path(), folder / "config"});
    Logger::IsActivated = true;
  }
  void TearDown() override {
    engine::DataFolder::configure({});
    Logger::IsActivated = true;
  }
  testsupport::TempFolder folder;
};

TEST(LoggerFormat, GeneralShortDateAndTime) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* text;
  };
  const Case cases[] = {
      {2026, 12, 18, 8, 44, 0, "12/18/2026 8:44:00 AM"},
      {2026, 1, 2, 0, 5, 9, "1/2/2026 12:05:09 AM"},   // midnight is 12 AM
      {2026, 7, 4, 12, 0, 0, "7/4/2026 12:00:00 PM"},  // noon is 12 PM
      {2027, 3, 9, 23, 59, 59, "3/9/2027 11:59:59 PM"},
  };
  for (const Case& c : cases) {
    // std::tm counts years from 1900 and months from 0, so 2026 is stored as 126 and December as
    // 11. The expected text shows that the hour, like month and day, has no leading zero, while
    // minutes and seconds have two digits.
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    EXPECT_EQ(Logger::FormatTime(tm), c.text);
  }
}

TEST_F(LoggerFixture, AppendsOneLineNamingTheWriter) {
  EventLogWriter writer;
  Logger::Log(&writer, "MainMenu_Screen_Opened");
  // A null pointer is enough, because the name in the line comes from the pointer's type and not
  // from the object.
  Logger::Log(static_cast<const AdsManager_Admob*>(nullptr), "second");
  EXPECT_EQ(Logger::FilePath(), folder / "EventLog.txt");
  auto lines = readLines(folder / "EventLog.txt");
  ASSERT_EQ(lines.size(), 2u);
  // regex_match covers the whole line, so anything extra before the time stamp or after the
  // message fails.
  std::regex format(R"(\[\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)\]EventLogWriter - MainMenu_Screen_Opened)");
  EXPECT_TRUE(std::regex_match(lines[0], format)) << lines[0];
  EXPECT_NE(lines[1].find("]AdsManager_Admob - second"), std::string::npos) << lines[1];
}

TEST_F(LoggerFixture, WritesNothingWhileSwitchedOff) {
  Logger::IsActivated = false;
  Logger::Append("FbAnalytics", "hidden");
  // With the switch off, Append does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(folder / "EventLog.txt"));
  Logger::IsActivated = true;
  Logger::Append("FbAnalytics", "shown");
  EXPECT_EQ(readLines(folder / "EventLog.txt").size(), 1u);
}

// Failures in a row give one warning; a successful append in between makes the next failure count
// as new.
TEST_F(LoggerFixture, AFailedAppendIsReportedOnceAndTheGameGoesOn) {
  std::filesystem::create_directories(folder / "EventLog.txt");  // a folder where the file should be
  engine::LogCapture log;
  Logger::Append("FbAnalytics", "a");
  Logger::Append("FbAnalytics", "b");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "Event log: cannot append to"), 1);

  std::filesystem::remove(folder / "EventLog.txt");
  Logger::Append("FbAnalytics", "c");
  // Only "c" is in the file: "a" and "b" were lost when they failed, not kept for a later try.
  EXPECT_EQ(readLines(folder / "EventLog.txt").size(), 1u);
  // The file has to go before a folder can take its path again.
  std::filesystem::remove(folder / "EventLog.txt");
  std::filesystem::create_directories(folder / "EventLog.txt");
  Logger::Append("FbAnalytics", "d");
  // The same capture is still running, so 2 is the total: one for "a" and "b" together, one for
  // "d".
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "Event log: cannot append to"), 2) << "a new failure is said again";
}

TEST(LogEventsTest, WritesFiveThenSixEqualsSigns) {
  engine::LogCapture log;
  LogEvents::Instance().Event("store_opened", "store_opened", "started");
  // Both calls must return the same object, so the addresses are compared.
  EXPECT_EQ(&LogEvents::Instance(), &LogEvents::Instance());
  // The match is on the complete line: five equals signs after the first argument, six after the
  // second.
  EXPECT_EQ(log.countExact("store_opened=====store_opened======started"), 1);
}

}  // namespace

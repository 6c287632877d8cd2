// The log file on a full disk: the game goes on, and says once on the terminal that the file
// lost its lines, instead of leaving an empty log with no word.
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"

using namespace testsupport;

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(LogFile, AFailedWriteIsReportedOnceOnTheTerminalAndTheLogGoesOn) {
  // /dev/full takes the open and fails every write with "No space left on device".
  ASSERT_TRUE(Log::openFile("/dev/full"));
  LogCapture log;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) Log::warning("line " + std::to_string(i));
  const std::string terminal = testing::internal::GetCapturedStderr();
  Log::closeFile();
  EXPECT_EQ(log.count(LogLevel::Warning, "The log file /dev/full cannot be written (No space left on device)"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "line "), 3) << "every line still reaches the listeners";
  EXPECT_NE(terminal.find("[warning] The log file /dev/full cannot be written"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("line 2"), std::string::npos) << terminal;

  // A log file that works again says nothing of the old failure.
  testsupport::TempFolder dir;
  ASSERT_TRUE(Log::openFile(dir / "game.log"));
  LogCapture fine;
  Log::warning("written");
  Log::closeFile();
  EXPECT_EQ(fine.count(LogLevel::Warning, "cannot be written"), 0);
  EXPECT_EQ(engine::Files::ReadAll(dir / "game.log").text, "[warning] written\n");
}

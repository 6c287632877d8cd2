/*
 * Checks how a path for a new screenshot is picked: the folder is made when needed, a name already
 * in use is passed over, and a failure gives an empty path with the reason in the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/window/Screenshot.h"
#include "support/TempFolder.h"

using engine::Screenshot;

TEST(ScreenshotPath, ShotsTakenInOneSecondEachGetAFileOfTheirOwn) {
  testsupport::TempFolder temp;
  std::string folder = temp / "Screenshots";  // made on the first shot
  std::string error;
  std::string first = Screenshot::freePathIn(folder, error);
  ASSERT_FALSE(first.empty()) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(folder));
  EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
  std::ofstream(first) << "taken";
  std::string second = Screenshot::freePathIn(folder, error);
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second) << "the earlier shot would be overwritten";
}

TEST(ScreenshotPath, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
  testsupport::TempFolder temp;
  // A plain file in the parent's place makes creating the folder fail whatever rights the user
  // running the test has.
  std::ofstream(temp / "file") << "in the way";
  std::string error;
  EXPECT_EQ(Screenshot::freePathIn(temp / "file/Screenshots", error), "");
  EXPECT_NE(error.find("file/Screenshots"), std::string::npos) << error;
}

// A screenshot is written whole or not at all: a folder that is missing or a disk that fills is
// an error naming the file and the reason, and an earlier picture at the path stays. Before, a
// full disk left an empty file that the game reported as written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/window/ImageFile.h"
#include "platform/window/Screenshot.h"
#include "support/TempFolder.h"

using engine::Files;
using engine::Screenshot;

namespace {

// A picture that compresses badly, so that its PNG is some kilobytes.
std::vector<uint8_t> noise(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  uint32_t x = 12345;
  for (uint8_t& p : pixels) {
    x = x * 1664525u + 1013904223u;
    p = static_cast<uint8_t>(x >> 24);
  }
  return pixels;
}

}  // namespace

TEST(ScreenshotFile, IsWrittenWholeOrNotAtAllKeepingAnEarlierPicture) {
  testsupport::TempFolder dir;
  const std::vector<uint8_t> pixels = noise(64, 48);
  const std::string path = dir / "shot.png";
  std::string error;
  ASSERT_TRUE(Screenshot::writePng(path, pixels, 64, 48, error)) << error;
  std::string problem;
  std::optional<engine::ImageFile> back = engine::ImageFile::read(path, &problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 48);
  const std::string earlier = Files::ReadAll(path).text;

  struct Case {
    const char* what;
    std::string path;
    rlim_t largestFile;  // as a disk that fills stops a write; 0: no limit
    const char* reason;
  };
  const Case cases[] = {
      {"no folder", dir / "missing/shot.png", 0, "No such file or directory"},
      {"the disk fills", path, 1024, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead
    if (c.largestFile) {
      rlimit lowered = saved;
      lowered.rlim_cur = c.largestFile;
      ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    error.clear();
    const bool written = Screenshot::writePng(c.path, noise(64, 48), 64, 48, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(Files::ReadAll(path).text, earlier) << "the earlier picture is whole";
}

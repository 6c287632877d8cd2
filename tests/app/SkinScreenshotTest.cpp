// The skinned screens as a player sees them, drawn in a window on a virtual screen: the game's
// title stands in the display font's warm gradient where the screen puts it, and no screen is
// mostly one colour (a bare backdrop with a few buttons on it would be).
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct TitledScreen {
  const char* name;
  const char* arguments;
  int frames;
  // Round the title's letters on a 1280x720 window, in pixels (where the scene centres the
  // title, scaled by two thirds from the 1920x1080 reference, as wide as the letters run).
  int x0, y0, x1, y1;
};

class SkinScreenshotTest : public ::testing::TestWithParam<TitledScreen> {};

TEST_P(SkinScreenshotTest, ShowsTheTitleAndIsNotMostlyOneColour) {
  if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const TitledScreen& s = GetParam();
  testsupport::TempFolder dir;
  fs::path shot = dir / "shot.png";
  std::string command = std::string(STUNTCAR_SOURCE_DIR "/tests/support/with-virtual-screen" " env SDL_VIDEODRIVER=x11 ") + STUNTCAR_EXE +
                        " " + s.arguments + " --frames " + std::to_string(s.frames) + " --screenshot " + shot.string() +
                        " --data-dir " + (dir / "data") + " --config-dir " + (dir / "config") + " > " + (dir / "out.txt") +
                        " 2>&1";
  int code = std::system(command.c_str());
  ASSERT_TRUE(fs::exists(shot)) << command << " exited " << code;
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 3; };

  // The title's letters run from pale yellow to orange: warm, bright, little blue.
  auto warm = [](const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[2] < 150 && p[0] > p[2] + 90; };
  int inTitle = 0, titlePixels = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x, ++titlePixels)
      if (warm(at(x, y))) ++inTitle;
  EXPECT_GT(inTitle, titlePixels / 8) << s.name << ": the title's warm letters are missing from where it stands";

  // No colour (in coarse bins) covers most of the screen.
  std::map<int, int> bins;
  int samples = 0;
  for (int i = 0; i < w * h; i += 5, ++samples) {
    const unsigned char* p = px + static_cast<size_t>(i) * 3;
    ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
  }
  int largest = 0;
  for (const auto& [bin, count] : bins) largest = std::max(largest, count);
  EXPECT_LT(largest, samples * 2 / 5) << s.name << ": one colour covers " << (100 * largest / samples) << " % of the screen";
  stbi_image_free(px);
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinScreenshotTest,
                         ::testing::Values(TitledScreen{"Splash", "--scene SplashScreen", 40, 400, 235, 880, 310},
                                           TitledScreen{"MainMenu", "--scene CarMenu", 40, 40, 105, 610, 195}),
                         [](const ::testing::TestParamInfo<TitledScreen>& info) { return std::string(info.param.name); });

}  // namespace

// Each main screen of the shipped game, run in a window on a virtual screen and saved as a
// screenshot: the picture is drawn (many colours, light and dark), not a cleared screen.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The arguments are spliced unquoted into a shell command, so their spaces split them into
// separate options.
struct Screen {
  const char* name;
  const char* arguments;
  int frames;
};

class ScreenshotTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenshotTest, IsDrawnAndNotUniform) {
  // The shell returns non-zero when the program isn't on the path, and the test is then skipped
  // instead of failing.
  if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const Screen& s = GetParam();
  testsupport::TempFolder dir;
  fs::path shot = dir / "shot.png";
  std::string command = std::string(STUNTCAR_SOURCE_DIR "/tests/support/with-virtual-screen" " env SDL_VIDEODRIVER=x11 ") + STUNTCAR_EXE +
                        " " + s.arguments + " --frames " + std::to_string(s.frames) + " --screenshot " + shot.string() +
                        " --data-dir " + (dir / "data") + " --config-dir " + (dir / "config") +
                        " > " + (dir / "out.txt") + " 2>&1";
  int code = std::system(command.c_str());
  ASSERT_TRUE(fs::exists(shot)) << command << " exited " << code;

  int w = 0, h = 0, channels = 0;
  // The final 3 forces RGB output whatever the file holds, which the three-byte step per pixel
  // below relies on.
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(px, nullptr);
  // These don't stop the test on a mismatch, so the pixels are still freed below.
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::set<int> colours;
  double sum = 0, squares = 0;
  const int n = w * h;
  // At 1280 by 720 this samples 131658 of 921600 pixels; 1280 isn't a multiple of 7, so the
  // sampled columns shift from row to row.
  for (int i = 0; i < n; i += 7) {
    const unsigned char* p = px + static_cast<size_t>(i) * 3;
    // Keeping five bits per channel merges near-identical shades: (200, 100, 50) becomes 25, 12,
    // 6, packed as 25990.
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    double lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    sum += lum;
    squares += lum * lum;
  }
  stbi_image_free(px);
  // Rounding up matches the loop's count, since it starts at pixel 0.
  double samples = std::ceil(n / 7.0);
  double mean = sum / samples;
  // Standard deviation as the mean square less the squared mean; rounding could take a flat
  // picture slightly below zero, and the root would be NaN.
  double spread = std::sqrt(std::max(0.0, squares / samples - mean * mean));
  EXPECT_GT(colours.size(), 40u) << s.name << ": too few colours, a flat screen";
  EXPECT_GT(spread, 12) << s.name << ": no light and dark, a flat screen";
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(Screen{"Consent", "--scene Consent", 20},
                                           Screen{"Splash", "--scene SplashScreen", 20},
                                           Screen{"MainMenu", "--scene CarMenu", 40},
                                           Screen{"LevelSelection", "--scene LevelSelection", 30},
                                           Screen{"VehicleSelection", "--scene VehicleSelection", 30},
                                           Screen{"CareerLevel", "--mode career --level 2 --autoplay", 150},
                                           Screen{"StuntLevel", "--mode stunt --level 2 --autoplay", 150}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace

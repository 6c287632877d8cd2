// The quality level changes while a shipped level plays (the settings panel does so at run time):
// every level's picture has a target of its own (the window has no depth buffer), made anew at
// each change. The same instant drawn at a level, after every other one in between, is the same
// picture to the bit, and the full-size levels still hide what lies behind nearer surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/LevelInWindow.h"
#include "support/XvfbRunner.h"
#include "app/LevelChoice.h"
#include "gameplay/LevelRoute.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Screenshot.h"

using namespace engine;

namespace {

struct Picture {
  int quality = 0;
  int width = 0, height = 0;  // of the 3D picture
  std::vector<uint8_t> rgb;   // the window's, 1280x720
};

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
  return sum / static_cast<double>(a.size());
}

TEST(QualitySwitchTest, EachLevelDrawsTheSamePictureAfterTheOthers) {
  XVFB_TEST_PRELUDE();
  testsupport::LevelInWindow level;
  app::LevelChoice choice;
  choice.level = 2;
  ASSERT_EQ(level.open(choice, 0), "");
  WindowSession& session = level.session();
  ASSERT_FALSE(level.controller().skyBoxes.empty());
  RenderSettings::setSkybox(level.controller().skyBoxes[0]);  // the day: the longest view
  for (int i = 0; i < 5; ++i) session.frame(1.0f / 60);
  LevelRoute& route = level.route();
  GameObject* eye = level.ownCamera(60);
  // Along the route a third of the way, the road, ramps and barriers ahead.
  const size_t point = route.Points.size() / 3;
  Vector3 here = route.worldPosition(point), ahead = route.worldPosition(point + 1);
  if (glm::length(ahead - here) < 1) ahead = here + Vector3(0, 0, 10);
  eye->transform()->setPosition(here + Vector3(0, 4, 0));
  eye->transform()->setRotation(LookRotation(Vector3(ahead.x - here.x, -0.5f, ahead.z - here.z), Vec3::up));
  session.frame(1.0f / 60);

  std::vector<Picture> pictures;
  for (int quality : {0, 1, 2, 1, 0}) {
    QualitySettings::SetQualityLevel(quality);
    session.frame(0);  // no time passes: the same instant at every level
    session.frame(0);
    Picture p;
    p.quality = quality;
    p.width = level.renderer().lastStats().renderWidth;
    p.height = level.renderer().lastStats().renderHeight;
    p.rgb = Screenshot::readBackBuffer(1280, 720);
    pictures.push_back(std::move(p));
  }
  const int expectedWidth[3] = {896, 1280, 1280}, expectedHeight[3] = {504, 720, 720};
  for (const Picture& p : pictures) {
    SCOPED_TRACE("quality " + std::to_string(p.quality));
    EXPECT_EQ(p.width, expectedWidth[p.quality]);
    EXPECT_EQ(p.height, expectedHeight[p.quality]);
    ASSERT_EQ(p.rgb.size(), 1280u * 720u * 3u);
    // The picture reaches every edge of the window (it starts black).
    for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 719}}) {
      const uint8_t* c = &p.rgb[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3];
      EXPECT_GT(c[0] + c[1] + c[2], 30) << "pixel " << x << "," << y << " is not drawn";
    }
  }
  struct Pair {
    size_t first, again;
  } pairs[] = {{0, 4}, {1, 3}};  // quality 0 as it started and after the full-size levels; quality 1 after 0 and after 2
  for (const Pair& pair : pairs) {
    SCOPED_TRACE("quality " + std::to_string(pictures[pair.first].quality) + " drawn again");
    const std::vector<uint8_t>& a = pictures[pair.first].rgb;
    const std::vector<uint8_t>& b = pictures[pair.again].rgb;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    EXPECT_EQ(changed, 0u) << "channels that differ";
  }
  // The full-size levels against the smaller picture scaled up: the shadows, the draw distance
  // and the scaling differ a little. Surfaces drawn without their depth test (far ones painted
  // over near ones) would differ by far more.
  // (about 6 levels a channel on average here; 37 with the depth test lost).
  for (size_t full : {size_t{1}, size_t{2}}) {
    SCOPED_TRACE("quality " + std::to_string(pictures[full].quality) + " against quality 0");
    EXPECT_LT(meanDifference(pictures[full].rgb, pictures[0].rgb), 15.0);
  }
}

}  // namespace

// The quality level changes while a shipped level plays (the settings panel does so at run time),
// in a window made for quality 0 (no depth buffer: every level's picture has a target of its own,
// made anew at each change) and in one made for quality 1. The same instant drawn at a level,
// after the others in between, is the same picture to the bit, and the full-size levels still
// hide what lies behind nearer surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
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

// The pictures of one level, its quality changed along `qualities` at one instant.
std::vector<Picture> picturesAt(int windowQuality, std::initializer_list<int> qualities) {
  std::vector<Picture> pictures;
  testsupport::LevelInWindow level;
  app::LevelChoice choice;
  choice.level = 2;
  std::string error = level.open(choice, windowQuality);
  EXPECT_EQ(error, "");
  if (!error.empty()) return pictures;
  WindowSession& session = level.session();
  EXPECT_FALSE(level.controller().skyBoxes.empty());
  if (level.controller().skyBoxes.empty()) return pictures;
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
  for (int quality : qualities) {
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
  return pictures;
}

TEST(QualitySwitchTest, EachLevelDrawsTheSamePictureAfterTheOthers) {
  XVFB_TEST_PRELUDE();
  // The window made for quality 0 (no depth buffer: every level draws into a target of its own)
  // and for quality 1 (the full-size levels draw straight into it). Each sequence draws its first
  // level as the window started, then again after the others; the second after the first and
  // after the third.
  struct Case {
    int windowQuality;
    std::initializer_list<int> qualities;
  } cases[] = {{0, {0, 1, 2, 1, 0}}, {1, {1, 0, 2, 0, 1}}};
  const int expectedWidth[3] = {896, 1280, 1280}, expectedHeight[3] = {504, 720, 720};
  for (const Case& c : cases) {
    SCOPED_TRACE("the window made for quality " + std::to_string(c.windowQuality));
    std::vector<Picture> pictures = picturesAt(c.windowQuality, c.qualities);
    ASSERT_EQ(pictures.size(), 5u);
    for (const Picture& p : pictures) {
      SCOPED_TRACE("quality " + std::to_string(p.quality));
      EXPECT_EQ(p.width, expectedWidth[p.quality]);
      EXPECT_EQ(p.height, expectedHeight[p.quality]);
      ASSERT_EQ(p.rgb.size(), 1280u * 720u * 3u);
      // The picture reaches every edge of the window (it starts black).
      for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 719}}) {
        const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3];
        EXPECT_GT(px[0] + px[1] + px[2], 30) << "pixel " << x << "," << y << " is not drawn";
      }
    }
    for (auto [first, again] : {std::pair{size_t{0}, size_t{4}}, {size_t{1}, size_t{3}}}) {
      SCOPED_TRACE("quality " + std::to_string(pictures[first].quality) + " drawn again");
      size_t changed = 0;
      for (size_t i = 0; i < pictures[first].rgb.size(); ++i) changed += pictures[first].rgb[i] != pictures[again].rgb[i];
      EXPECT_EQ(changed, 0u) << "channels that differ";
    }
    // The full-size levels against the smaller picture scaled up: the shadows, the draw distance
    // and the scaling differ a little (about 6 levels a channel on average here). Surfaces drawn
    // without their depth test (far ones painted over near ones) differ by far more (37).
    const Picture& low = pictures[c.windowQuality == 0 ? 0 : 1];
    for (const Picture& p : pictures) {
      if (p.quality == 0) continue;
      SCOPED_TRACE("quality " + std::to_string(p.quality) + " against quality 0");
      EXPECT_LT(meanDifference(p.rgb, low.rgb), 15.0);
    }
  }
}

}  // namespace

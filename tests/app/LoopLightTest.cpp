// The top of a loop, where the road is seen from below, is lit so that a player can read it: on
// a shipped loop under each sky the overhead road is drawn at least about a third as bright as
// the same road seen from above on the ground, in the sun (it was an eighth by day and a sixth at
// night, near black: a face turned down had a third of the sky's light and nothing else).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/LevelInWindow.h"
#include "support/XvfbRunner.h"
#include "app/LevelChoice.h"
#include "gameplay/LevelRoute.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Screenshot.h"

using namespace engine;

namespace {

/// The mean of the three channels over a square of the picture beside its middle (the asphalt
/// beside the centre line, clear of the screen's buttons).
float roadBrightness(const std::vector<uint8_t>& rgba, int width, int height) {
  const int half = 40, cx = width / 2 + 250, cy = height / 2;
  double sum = 0;
  int n = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++n;
    }
  return static_cast<float>(sum / n);
}

TEST(LoopLightTest, TheRoadOverheadInALoopIsLitLikeTheRoadBelow) {
  XVFB_TEST_PRELUDE();
  {
    testsupport::LevelInWindow level;
    app::LevelChoice choice;
    choice.mode = CurrentMode::CarStuntMode;
    choice.level = 1;
    ASSERT_EQ(level.open(choice, 1), "");
    WindowSession& session = level.session();
    GamePlayController* controller = &level.controller();
    LevelRoute* route = &level.route();
    // The loop's top: the route's highest point; the road there faces down.
    size_t top = 0;
    for (size_t i = 0; i < route->Points.size(); ++i)
      if (route->worldPosition(i).y > route->worldPosition(top).y) top = i;
    const Vector3 overhead = route->worldPosition(top);
    const Vector3 ground = route->worldPosition(2);
    ASSERT_GT(overhead.y - ground.y, 8) << "no loop on this level's route";
    GameObject* eye = level.ownCamera(30);
    const char* skies[] = {"day", "dusk", "night"};
    for (size_t sky = 0; sky < controller->skyBoxes.size(); ++sky) {
      SCOPED_TRACE(skies[std::min(sky, size_t{2})]);
      RenderSettings::setSkybox(controller->skyBoxes[sky]);
      // The same stretch of road from 3 m, looked at straight on: from below at the top, from
      // above on the ground.
      eye->transform()->setPosition(overhead - Vector3(0, 3, 0));
      eye->transform()->setRotation(LookRotation(Vec3::up, Vector3(0, 0, 1)));
      session.frame(1.0f / 60);
      session.frame(0);
      const float below = roadBrightness(Screenshot::readBackBuffer(1280, 720), 1280, 720);
      eye->transform()->setPosition(ground + Vector3(0, 3, 0));
      eye->transform()->setRotation(LookRotation(-Vec3::up, Vector3(0, 0, 1)));
      session.frame(0);
      const float above = roadBrightness(Screenshot::readBackBuffer(1280, 720), 1280, 720);
      EXPECT_GE(below, 0.35f * above) << "from below " << below << ", from above " << above;
    }
  }
}

}  // namespace

// The renderer leaves out the pieces the fog hides: on a shipped level under its night sky (the
// shortest fog) the far scenery is not drawn, and the picture is the one drawn with every piece.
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

TEST(FogCullTest, TheNightLevelDrawsTheSamePictureWithoutWhatItsFogHides) {
  XVFB_TEST_PRELUDE();
  {
    testsupport::LevelInWindow level;
    app::LevelChoice choice;
    choice.level = 2;
    ASSERT_EQ(level.open(choice, 1), "");
    WindowSession& session = level.session();
    ASSERT_EQ(level.controller().skyBoxes.size(), 3u);
    RenderSettings::setSkybox(level.controller().skyBoxes[2]);  // the night: its light and fog follow
    for (int i = 0; i < 5; ++i) session.frame(1.0f / 60);
    ASSERT_TRUE(RenderSettings::current().fog);
    ASSERT_LT(RenderSettings::current().fogEndDistance, 500) << "not the night's short fog";
    LevelRoute* route = &level.route();
    GameObject* eye = level.ownCamera(60);
    GLRenderer& renderer = level.renderer();
    int fogged = 0;
    // Looking along the route from its start, a third and two thirds of the way.
    for (size_t point : {size_t{0}, route->Points.size() / 3, 2 * route->Points.size() / 3}) {
      SCOPED_TRACE("route point " + std::to_string(point));
      Vector3 here = route->worldPosition(point);
      Vector3 ahead = route->worldPosition(std::min(point + 1, route->Points.size() - 1));
      if (glm::length(ahead - here) < 1) ahead = here + Vector3(0, 0, 10);
      eye->transform()->setPosition(here + Vector3(0, 4, 0));
      eye->transform()->setRotation(LookRotation(Vector3(ahead.x - here.x, -0.5f, ahead.z - here.z), Vec3::up));
      session.frame(1.0f / 60);
      // The same instant drawn twice (no time passes), with and without leaving pieces out.
      session.frame(0);
      fogged += renderer.lastStats().fogged;
      std::vector<uint8_t> culled = Screenshot::readBackBuffer(1280, 720);
      renderer.setFogCulling(false);
      session.frame(0);
      EXPECT_EQ(renderer.lastStats().fogged, 0);
      std::vector<uint8_t> full = Screenshot::readBackBuffer(1280, 720);
      renderer.setFogCulling(true);
      ASSERT_EQ(culled.size(), full.size());
      int largest = 0;
      size_t changed = 0;
      for (size_t i = 0; i < full.size(); ++i) {
        int d = std::abs(static_cast<int>(culled[i]) - static_cast<int>(full[i]));
        largest = std::max(largest, d);
        if (d > 0) ++changed;
      }
      // A piece the fog did not hide would show as a shape of its own colour where it is missing.
      EXPECT_LE(largest, 4) << changed << " channels differ";
    }
    EXPECT_GT(fogged, 0) << "no far piece was left out";
  }
}

}  // namespace

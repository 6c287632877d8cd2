// The shipped screens drawn in a window twice, the same frames at the same fixed step: once with
// every skinned shape, title and icon drawn layer by layer in every frame, once with them shown
// from the textures they were drawn into. The two pictures must be the same to within the
// rounding of eight-bit colour, and the second must really have used the textures.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "platform/core/Core.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/QualitySettings.h"
#include "platform/window/UIPainter.h"
#include "platform/window/WindowSession.h"
#include "support/TempFolder.h"
#include "support/XvfbRunner.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

struct CachedScreen {
  const char* name;
  const char* scene;  // loaded as it is; empty: the gameplay scene's driver line-up of career level 1
  int frames;
};

struct ScreenShot {
  std::vector<unsigned char> rgb;
  int textures = 0;  // shapes drawn from a texture of their own in the last frame
};

ScreenShot drawScreen(const CachedScreen& screen, bool cached, const fs::path& folder) {
  ScreenShot shot;
  DataFolder::configure({(folder / "data").string(), (folder / "config").string()});
  Application::resetQuit();
  Engine engine;
  app::Options options;
  app::installSystems(engine, options);
  WindowOptions window = WindowOptions::unpaced();
  WindowSession session(engine, window);
  std::string error;
  EXPECT_TRUE(session.open(error)) << error;
  if (!session.painter()) return shot;
  session.painter()->layers().setEnabled(cached);
  QualitySettings::SetQualityLevel(0);  // the 3D world at its cheapest: the UI is what is compared
  if (*screen.scene) engine.scenes().loadNow(screen.scene);
  else EXPECT_EQ(app::enterLevel(engine, app::LevelChoice{}), "");
  fs::path png = folder / (std::string(screen.name) + (cached ? "-cached.png" : "-layered.png"));
  for (int i = 1; i < screen.frames; ++i) session.frame(1.0f / 60);
  session.frame(1.0f / 60, png.string());
  shot.textures = session.painter()->layers().textures();
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  EXPECT_NE(px, nullptr) << png;
  if (px) {
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    shot.rgb.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(px);
  }
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
  DataFolder::configure({});
  return shot;
}

TEST(UILayerCacheTest, ShippedScreensLookTheSameDrawnFromTheCachedLayers) {
  XVFB_TEST_PRELUDE();
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  const CachedScreen screens[] = {
      {"MainMenu", "CarMenu", 50},              // the title, skinned buttons with icons, the show car turning
      {"LevelSelection", "LevelSelection", 50},  // tiles with titles and icons over the backdrop
      {"DriverLineUp", "", 50},                 // a title and round buttons over the 3D world
  };
  for (const CachedScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    testsupport::TempFolder folder;
    ScreenShot layered = drawScreen(screen, false, folder.path());
    ScreenShot cached = drawScreen(screen, true, folder.path());
    ASSERT_EQ(layered.rgb.size(), cached.rgb.size());
    ASSERT_FALSE(layered.rgb.empty());
    EXPECT_EQ(layered.textures, 0);
    EXPECT_GT(cached.textures, 0) << "nothing was drawn from the cache";
    int worst = 0;
    size_t off = 0, firstOff = 0;
    for (size_t i = 0; i < layered.rgb.size(); ++i) {
      int d = std::abs(static_cast<int>(layered.rgb[i]) - static_cast<int>(cached.rgb[i]));
      worst = std::max(worst, d);
      if (d > 3 && off++ == 0) firstOff = i / 3;
    }
    EXPECT_EQ(off, 0u) << "channels further apart than rounding (worst " << worst << "), first at x "
                       << firstOff % 1280 << " y " << firstOff / 1280;
  }
}

}  // namespace

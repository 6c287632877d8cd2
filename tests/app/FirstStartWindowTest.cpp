// The window a start makes: for the quality level kept from before, or, at a first start, where
// the level is still to be measured, for quality 0 (no depth buffer), the level a machine with
// software GL on few cores ends at, so that its first session already has the fast upscale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/TempFolder.h"
#include "support/XvfbRunner.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Core.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/QualitySettings.h"
#include "platform/window/GLHeaders.h"
#include "platform/window/WindowSession.h"

using namespace engine;

namespace {

// The depth bits of the window opened with this kept quality (-1: none kept, a first start).
int windowDepthBits(int kept) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  testsupport::TempFolder data;
  DataFolder::configure({data.path(), data.path() + "/config"});
  Preferences::Unload();
  if (kept >= 0) {
    QualitySettings::Choose(kept);
    Preferences::Unload();  // the start reads the file
  }
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
  int bits = -1;
  {
    Engine engine;
    app::Options options;
    app::installSystems(engine, options);
    WindowOptions window = WindowOptions::unpaced();
    window.qualityProbeScene = "GamePlay";
    WindowSession session(engine, window);
    std::string error;
    EXPECT_TRUE(session.open(error)) << error;
    if (error.empty()) {
      GLint type = GL_NONE;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
      bits = 0;
      if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
      while (glGetError() != GL_NO_ERROR) {
      }
    }
  }
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
  Preferences::Unload();
  DataFolder::configure({});
  return bits;
}

TEST(FirstStartWindowTest, TheWindowIsMadeForTheKeptLevelOrForLevelZeroAtAFirstStart) {
  XVFB_TEST_PRELUDE();
  struct Case {
    const char* start;
    int kept;
    bool depth;
  } cases[] = {
      {"a first start (the level is measured)", -1, false},
      {"quality 0 kept", 0, false},
      {"quality 1 kept", 1, true},
      {"quality 2 kept", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    int bits = windowDepthBits(c.kept);
    if (c.depth) EXPECT_GE(bits, 16);
    else EXPECT_EQ(bits, 0);
  }
}

}  // namespace

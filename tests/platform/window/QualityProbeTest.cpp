// Choosing the quality at the first start from frame times, and keeping a choice.
#include <gtest/gtest.h>

#include "platform/io/Preferences.h"
#include "platform/io/QualitySettings.h"
#include "platform/window/QualityProbe.h"
#include "support/TempFolder.h"
#include "platform/io/DataFolder.h"

namespace {

using engine::QualityProbe;

// Frames drawn at each level take these seconds (settling frames are slow at every level).
int chosen(const float (&perLevel)[3]) {
  // Level 2 is the top one. The cap of 1000 frames ends the loop for a probe that does not finish,
  // and the check on done() then fails.
  QualityProbe probe(2);
  for (int i = 0; i < 1000 && !probe.done(); ++i) {
    int level = probe.level();
    // The remainder is the frame's place within its level, as long as each level takes exactly the
    // settling plus the timed frames. The three slow frames must fit into kSettleFrames, or they
    // would be timed.
    probe.frame(i % (QualityProbe::kSettleFrames + QualityProbe::kTimedFrames) < 3 ? 0.5f : perLevel[level]);
  }
  EXPECT_TRUE(probe.done());
  return probe.level();
}

TEST(QualityProbeTest, ChoosesTheHighestLevelThatKeepsSixtyFramesASecond) {
  struct Case {
    const char* machine;
    float seconds[3];  // at levels 0, 1, 2
    int level;
  };
  // Sixty frames a second allow 0.0167 s each. The second row's 0.0165 s is within that and still
  // refused, so the probe wants some margin. The last row shows that level 0 is the floor, even
  // when it is too slow.
  const Case cases[] = {
      {"a GPU", {0.002f, 0.003f, 0.005f}, 2},
      {"just too slow for the top", {0.008f, 0.012f, 0.0165f}, 1},
      {"software GL", {0.012f, 0.030f, 0.045f}, 0},
      {"slower than any level", {0.05f, 0.08f, 0.1f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_EQ(chosen(c.seconds), c.level);
  }
}

TEST(QualityProbeTest, SlowFirstFramesAtALevelDoNotCount) {
  QualityProbe probe(2);
  for (int i = 0; i < QualityProbe::kSettleFrames; ++i) probe.frame(1.0f);  // loading
  for (int i = 0; i < QualityProbe::kTimedFrames; ++i) probe.frame(0.004f);
  EXPECT_TRUE(probe.done());
  EXPECT_EQ(probe.level(), 2);
}

TEST(QualityProbeTest, AChoiceIsKeptForTheNextStartAndABadKeptValueIsMeasuredAgain) {
  testsupport::TempFolder dir;
  engine::DataFolder::configure({dir.path(), dir / "config"});
  engine::Preferences::Unload();
  EXPECT_FALSE(engine::QualitySettings::LoadKept());
  engine::QualitySettings::Choose(0);
  engine::Preferences::Unload();  // the next start reads the file
  // A level other than the kept one, so that the 0 read below can only come from LoadKept.
  engine::QualitySettings::SetQualityLevel(2);
  EXPECT_TRUE(engine::QualitySettings::LoadKept());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  engine::Preferences::SetInt(engine::QualitySettings::kPreferenceKey, 7);
  EXPECT_FALSE(engine::QualitySettings::LoadKept());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // The level, the preferences and the data folder are shared by the whole process, so they are
  // put back for the tests that follow.
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
  engine::Preferences::Unload();
  engine::DataFolder::configure({});
}

}  // namespace

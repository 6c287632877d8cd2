// The NEW tag on the shipped mode tiles marks a mode the player has not started a level of:
// every tile read NEW on every visit before, even after all three modes had been played. Kept
// across a relaunch (the preferences), and still hidden on all tiles once a mode is chosen.
#include <gtest/gtest.h>

#include "menus/LevelSelection.h"
#include "platform/io/Preferences.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

class NewModeTagTest : public PlaythroughTest {
 protected:
  void openLevelSelection() {
    eng->scenes().loadNow("LevelSelection");
    step(2);
  }
  /// Which tiles show NEW, career, free, car stunt: "yes no yes".
  static std::string tags() {
    std::string out;
    for (const char* tile : {"Career", "FreeMode", "CarStunt"})
      out += std::string(out.empty() ? "" : " ") + (shown(std::string("Canvas/Modes/") + tile + "/New") ? "yes" : "no");
    return out;
  }
  /// Chooses the mode's tile, then its first level, and waits for the next screen.
  void playFirstLevelOf(const char* tile, const char* button) {
    tap(std::string("Canvas/Modes/") + tile);
    tap(button);
    ASSERT_TRUE(runUntil([&] { return sceneIs("VehicleSelection"); }, 10));
  }
};

TEST_F(NewModeTagTest, NewMarksTheModesNotPlayedYetAcrossVisitsAndRelaunches) {
  openLevelSelection();
  EXPECT_EQ(tags(), "yes yes yes") << "a first visit: every mode is new";
  tap("Canvas/Modes/FreeMode");
  EXPECT_EQ(tags(), "no no no") << "choosing a mode hides the tags while the screen is up";
  tap("Canvas/LevelPanel/Modes");
  ASSERT_TRUE(shown("Canvas/Modes"));
  EXPECT_EQ(tags(), "no no no");

  openLevelSelection();
  EXPECT_EQ(tags(), "yes yes yes") << "looking at a mode is not playing it";
  playFirstLevelOf("Career", "Canvas/LevelPanel/CareerPanel/CareerLevels/Career1");
  if (HasFatalFailure()) return;
  openLevelSelection();
  EXPECT_EQ(tags(), "no yes yes") << "career was played";
  playFirstLevelOf("CarStunt", "Canvas/LevelPanel/StuntPanel/StuntLevels/Stunt1");
  if (HasFatalFailure()) return;

  engine::Preferences::Unload();  // a relaunch reads them from the file again
  openLevelSelection();
  EXPECT_EQ(tags(), "no yes no");
  EXPECT_EQ(errors(), "");
}

}  // namespace

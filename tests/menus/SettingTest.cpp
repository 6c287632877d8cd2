// The settings panel: sprites of each button group, the quality level, the steering choice
// kept in the game state, and the sound switch.
#include "support/MenuFixture.h"
#include "menus/Setting.h"
#include "platform/ui/Image.h"

using namespace testsupport;

namespace {

// Tests the settings panel on the MenuSettings fixture scene by comparing the sprites of its
// button groups with the selected one. On entry the panel marks its buttons from the engine's
// quality level and the game state's steering flag, so tests set these before loading. Each choice
// then changes both the sprites and the underlying value. Those values live outside the scene,
// which is why a second load can show whether a choice was kept.
class SettingTest : public MenuFixture {
 protected:
  Setting* panel() { return engine::GameObject::FindObjectOfType<Setting>(); }
  // Which buttons of a group carry the selected sprite.
  std::vector<bool> selected(const std::vector<engine::Ref<engine::Image>>& group, const std::shared_ptr<engine::Sprite>& s) {
    std::vector<bool> out;
    // Compares the sprite pointers, so a button counts as selected only if it holds the very same
    // sprite object.
    for (auto& i : group) out.push_back(i->sprite == s);
    return out;
  }
};

TEST_F(SettingTest, StartMarksTheCurrentQualityAndSteeringAndShowsTheCoins) {
  // Level 1 is the middle of three buttons, and steering false is the second of two, so marking
  // the first button by default would fail both checks.
  engine::QualitySettings::SetQualityLevel(1);
  GameManager::Instance().isLeftRightControlls = false;
  SaveData::Instance->Coins = 42;
  load("MenuSettings");
  EXPECT_EQ(selected(panel()->qualitybtns, panel()->QualitySelected), (std::vector<bool>{false, true, false}));
  // Checks that the other buttons get the unselected sprite, not just something other than the
  // selected one.
  EXPECT_EQ(panel()->qualitybtns[0]->sprite, panel()->QualityUnSelected);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(selected(panel()->Controllsbtns, panel()->ControlSelected), (std::vector<bool>{false, true}));
  EXPECT_EQ(textOf("Coins"), "42");
  EXPECT_TRUE(active("on"));
  EXPECT_FALSE(active("off"));
}

TEST_F(SettingTest, QualityAndSteeringChoicesTakeEffectAtOnce) {
  load("MenuSettings");
  panel()->SetQuality(2);
  // Choosing the same level twice must leave it selected and not switch it off.
  panel()->SetQuality(2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(selected(panel()->qualitybtns, panel()->QualitySelected), (std::vector<bool>{false, false, true}));
  panel()->SetQuality(0);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  panel()->SetQuality(7);  // sprites only
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // Index 7 matches none of the three buttons, so every mark is cleared while the quality stays at
  // 0.
  EXPECT_EQ(selected(panel()->qualitybtns, panel()->QualitySelected), (std::vector<bool>{false, false, false}));

  // Index 1 clears the left-right flag and index 0, further down, sets it. Index 5 is tried while
  // the flag is false, so a fallback to index 0 would show.
  panel()->SelectGameControlls(1);
  EXPECT_FALSE(GameManager::Instance().isLeftRightControlls);
  panel()->SelectGameControlls(5);
  EXPECT_FALSE(GameManager::Instance().isLeftRightControlls) << "other indices leave it";
  // A later entry marks the tilt button again from the game state.
  load("MenuSettings");
  EXPECT_EQ(selected(panel()->Controllsbtns, panel()->ControlSelected), (std::vector<bool>{false, true}));
  panel()->SelectGameControlls(0);
  EXPECT_TRUE(GameManager::Instance().isLeftRightControlls);
}

TEST_F(SettingTest, TabsShowOnePageAndMarkOneButton) {
  load("MenuSettings");
  // Picking tab 1 must also hide page 0, so that two pages are not open together.
  panel()->MainButtonsSelect(1);
  EXPECT_EQ(selected(panel()->mainButtons, panel()->mainButtonsSelected), (std::vector<bool>{false, true}));
  EXPECT_FALSE(active("page0"));
  EXPECT_TRUE(active("page1"));
}

TEST_F(SettingTest, SoundSwitchPausesTheListenerAndBack) {
  load("MenuSettings");
  panel()->SoundActiveDisactive();
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(GameManager::Instance().isSoundOn);
  EXPECT_FALSE(active("on"));
  EXPECT_TRUE(active("off"));
  // The same method switches both ways. The second call must bring back all four values: listener
  // pause, isSoundOn and the two icons.
  panel()->SoundActiveDisactive();
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(GameManager::Instance().isSoundOn);
  EXPECT_TRUE(active("on"));
  EXPECT_FALSE(active("off"));
}

}  // namespace

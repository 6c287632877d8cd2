// The back key (Escape, the pad's Start and Back) in the shipped gameplay scene where it once
// did nothing: during the 3-2-1 countdown it pauses, and the countdown stands still under the
// pause menu; over a full-screen ad it does what the ad's own close button does, once the ad
// offers one, and never reaches the screen under the ad.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "services/AdsManager_Admob.h"
#include "services/My_Ads_Manager.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::GamepadButton;
using engine::InputEvent;
using engine::KeyCode;

class BackKeyTest : public PlaythroughTest {
 protected:
  static constexpr int kPad = 3;
  enum class Back { EscapeKey, PadStart, PadBack };

  void pressBack(Back how) {
    auto event = [&](bool down) {
      switch (how) {
        case Back::EscapeKey: return down ? InputEvent::keyDown(KeyCode::Escape) : InputEvent::keyUp(KeyCode::Escape);
        case Back::PadStart: return InputEvent::gamepadButton(kPad, GamepadButton::Start, down);
        case Back::PadBack: return InputEvent::gamepadButton(kPad, GamepadButton::Back, down);
      }
      return InputEvent::keyDown(KeyCode::Escape);
    };
    Input::get().queue(event(true));
    step();
    Input::get().queue(event(false));
    step();
  }
  static engine::AdNetwork& ads() { return engine::AdNetwork::current(); }
  static bool adUp() { return ads().currentShowing().has_value(); }
  static bool adCloseOffered() { return adUp() && ads().currentShowing()->closeButtonVisible; }
  /// The splash screen run until the ad manager has an interstitial and a video loaded.
  void startWithAds() {
    eng->scenes().loadNow("SplashScreen");
    ASSERT_TRUE(runUntil([] {
      AdsManager_Admob* m = AdsManager_Admob::instance.get();
      return m && m->IsInterstitialLoaded() && m->IsRewardedVideoLoaded();
    }, 5));
  }
};

TEST_F(BackKeyTest, TheBackKeyPausesTheCountdownAndTheCountdownWaits) {
  struct Case {
    const char* name;
    Back back;
  };
  for (const Case& c : {Case{"Escape", Back::EscapeKey}, Case{"pad Start", Back::PadStart}, Case{"pad Back", Back::PadBack}}) {
    SCOPED_TRACE(c.name);
    if (c.back != Back::EscapeKey) Input::get().queue(InputEvent::gamepadConnected(kPad, "Test Pad"));
    _GameController* level = startLevel(CurrentMode::CareerMode, 1);
    boardTheCar(level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/CountdownText/Countdown2"); }, 4)) << "the countdown is at 2";
    ASSERT_FALSE(shown("Canvas/Hud"));

    pressBack(c.back);
    ASSERT_TRUE(shown("Canvas/PauseMenu")) << "the back key pauses during the countdown";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    runFor(5);
    EXPECT_TRUE(shown("Canvas/PauseMenu")) << "one press pauses once";
    EXPECT_TRUE(shown("Canvas/CountdownText/Countdown2")) << "the countdown waits under the pause menu";
    EXPECT_FALSE(shown("Canvas/Hud"));

    pressBack(c.back);
    EXPECT_FALSE(shown("Canvas/PauseMenu")) << "and the back key resumes";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 5)) << "the countdown goes on to GO";
    EXPECT_FALSE(shown("Canvas/CountdownPause")) << "the countdown's pause button goes with the countdown";
    EXPECT_TRUE(shown("Canvas/Hud/Pause"));
  }
  EXPECT_EQ(errors(), "");
}

// Pausing shows an interstitial over the pause menu. Until the ad offers its close button the
// back key does nothing (the level under it stays paused); then it closes the ad and only that,
// and the next press resumes the level.
TEST_F(BackKeyTest, OverAnInterstitialTheBackKeyClosesItOnceItMayBeClosed) {
  startWithAds();
  if (HasFatalFailure()) return;
  startLevel(CurrentMode::CareerMode, 1);
  ASSERT_TRUE(shown("Canvas/LineUpUi"));
  pressBack(Back::EscapeKey);
  ASSERT_TRUE(shown("Canvas/PauseMenu"));
  ASSERT_TRUE(adUp()) << "the pause shows an interstitial";
  ASSERT_FALSE(adCloseOffered());
  pressBack(Back::EscapeKey);
  EXPECT_TRUE(adUp()) << "no close offered yet: the back key does nothing";
  EXPECT_TRUE(shown("Canvas/PauseMenu")) << "and does not reach the pause menu under the ad";

  ASSERT_TRUE(runUntil([] { return adCloseOffered(); }, 10));
  step();
  pressBack(Back::EscapeKey);
  EXPECT_FALSE(adUp()) << "the back key closes the ad as its close button does";
  EXPECT_TRUE(shown("Canvas/PauseMenu")) << "the same press does not resume the level";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  pressBack(Back::EscapeKey);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(errors(), "");
}

// A rewarded video may be closed at once; the back key closes it as the close button does: no
// reward, and the main menu under it does not open its exit dialog.
TEST_F(BackKeyTest, OverARewardedVideoTheBackKeyGivesItUpWithoutTheReward) {
  startWithAds();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(runUntil([&] { return sceneIs("CarMenu"); }, 10));
  step(2);
  const int32_t coins = SaveData::Instance->Coins;
  tap("Ui/FreeCoins");
  ASSERT_TRUE(adUp());
  ASSERT_TRUE(runUntil([] { return adCloseOffered(); }, 2));
  step();
  pressBack(Back::EscapeKey);
  EXPECT_FALSE(adUp());
  EXPECT_FALSE(shown("Ui/Exit")) << "the press stayed with the ad";
  runFor(1);
  EXPECT_EQ(SaveData::Instance->Coins, coins) << "a video closed early pays nothing";
  EXPECT_EQ(errors(), "");
}

}  // namespace

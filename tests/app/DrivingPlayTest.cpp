// The shipped gameplay scene from the player's seat: the driver line-up keeps to its drivers,
// the nitro key and the on-screen nitro button fire the nitro, the button's hold is flagged and
// heard, the last seconds of the clock are heard, the HUD's coin read-out stays clear of its
// buttons, a rewarded option answers its first press, and the car's log stays small.
#include <gtest/gtest.h>

#include "gameplay/NosBoost.h"
#include "gameplay/CharacterSelection.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputEvent.h"
#include "services/AdsManager_Admob.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::GameObject;

bool overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class DrivingPlayTest : public PlaythroughTest {
 protected:
  /// Boards the car and waits for the countdown to hand it over.
  void boardAndWaitForTheControls(_GameController* level) {
    boardTheCar(level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
  }
};

// The line-up's arrows start as its index says and never take it past either end, so SELECT
// always has a driver to send to the car.
TEST_F(DrivingPlayTest, TheDriverLineUpStaysOnItsDrivers) {
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  auto* lineUp = at("LineUp")->GetComponent<CharacterSelection>();
  EXPECT_EQ(lineUp->CharIndex, 0);
  EXPECT_FALSE(shown("Canvas/LineUpUi/Prev")) << "nothing before the first driver";
  EXPECT_TRUE(shown("Canvas/LineUpUi/Next"));
  lineUp->Prev();  // a press that reaches it anyway (a pad, a double tap)
  EXPECT_EQ(lineUp->CharIndex, 0);
  const int last = lineUp->totalCharNo - 1;
  ASSERT_GE(last, 1);
  for (int i = 1; i <= last; ++i) {
    tap("Canvas/LineUpUi/Next");
    EXPECT_EQ(lineUp->CharIndex, i);
    EXPECT_TRUE(shown("Canvas/LineUpUi/Prev"));
  }
  EXPECT_FALSE(shown("Canvas/LineUpUi/Next")) << "the last driver";
  lineUp->Next();
  EXPECT_EQ(lineUp->CharIndex, last);
  runFor(2.0f * last);
  tap("Canvas/LineUpUi/Select");
  step();
  auto* presentation = level->GetComponent<GamePlayController>();
  EXPECT_TRUE(presentation->Characters[last]->activeSelf()) << "the driver in view walks to the car";
  EXPECT_EQ(GameManager::Instance().CurrentCharacter, last);
  EXPECT_EQ(errors(), "");
}

// Holding nitro, on the keyboard or on the HUD's button, fires it on the open road: the tank
// drains and the car pulls ahead of the same drive without it.
TEST_F(DrivingPlayTest, HoldingNitroFiresIt) {
  enum class How { None, Key, Button };
  auto drive = [&](How how) {
    GameManager::ResetToDefaults();
    _GameController* level = startLevel(CurrentMode::CareerMode, 1);
    boardAndWaitForTheControls(level);
    GameObject* car = level->player.get();
    hold("Canvas/Controlls/Accelerate", 1);
    runFor(2);
    const engine::Vector2 held = heldAt_;
    if (how == How::Key) engine::Input::get().queue(engine::InputEvent::keyDown(engine::KeyCode::LeftShift));
    if (how == How::Button) hold("Canvas/Controlls/Nitro", 2);
    runFor(2);  // well before the boost pad at z 150
    const float tank = car->GetComponent<NosBoost>()->nitroCapacity;
    const float z = car->transform()->position().z;
    if (how == How::Key) engine::Input::get().queue(engine::InputEvent::keyUp(engine::KeyCode::LeftShift));
    if (how == How::Button) lift(2);
    heldAt_ = held;
    lift(1);
    step(2);
    EXPECT_LT(z, 150.0f);
    return std::pair<float, float>{tank, z};
  };
  const auto [plainTank, plainZ] = drive(How::None);
  EXPECT_FLOAT_EQ(plainTank, 1.0f);
  for (How how : {How::Key, How::Button}) {
    SCOPED_TRACE(how == How::Key ? "Left Shift" : "the nitro button");
    const auto [tank, z] = drive(how);
    EXPECT_LT(tank, 0.6f) << "about 2 s of firing at 0.25 a second";
    EXPECT_GT(z, plainZ + 3.0f) << "the nitro pushes the car on";
  }
  EXPECT_EQ(errors(), "");
}

// The HUD's nitro button, held, raises the game state's nitro-held flag and sounds its press;
// letting go, or the app going to the background, lowers it and stops the sound.
TEST_F(DrivingPlayTest, TheNitroButtonsHoldIsFlaggedAndHeard) {
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  boardAndWaitForTheControls(level);
  auto* sound = at("GameManagers/NitroButtonSfx")->GetComponent<engine::AudioSource>();
  GameManager& game = GameManager::Instance();
  EXPECT_FALSE(game._FieldViewBool);
  EXPECT_FALSE(sound->enabled()) << "silent until the button is pressed";
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "the app goes to the background" : "the finger lifts");
    hold("Canvas/Controlls/Nitro", 2);
    step(2);
    EXPECT_TRUE(game._FieldViewBool);
    EXPECT_TRUE(sound->enabled());
    EXPECT_TRUE(sound->isPlaying());
    if (background) {
      eng->applicationPause(true);
      EXPECT_FALSE(game._FieldViewBool);
      EXPECT_FALSE(sound->isPlaying());
      eng->applicationPause(false);
    }
    lift(2);
    step(2);
    EXPECT_FALSE(game._FieldViewBool);
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(sound->isPlaying());
  }
  EXPECT_EQ(errors(), "");
}

// In the last 15 seconds of a timed level the warning sound plays; it stops with the clock.
TEST_F(DrivingPlayTest, TheLastSecondsAreHeard) {
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  GameObject* warning = level->SFX_Elements.CountDown.get();
  auto* sound = warning->GetComponent<engine::AudioSource>();
  runFor(1);
  EXPECT_FALSE(sound->isPlaying());
  level->LevelTime = 17;
  runFor(2.5f);
  EXPECT_TRUE(warning->activeInHierarchy());
  EXPECT_TRUE(sound->isPlaying()) << "heard from 00:15 on";
  for (int i = GameManager::Instance().Objectives; i > 0; --i) GameManager::Instance().TaskComplete();
  step();
  EXPECT_FALSE(warning->activeInHierarchy());
}

// The coin read-out of free mode sits clear of the HUD's buttons.
TEST_F(DrivingPlayTest, TheCoinReadOutIsClearOfTheHudButtons) {
  _GameController* level = startLevel(CurrentMode::FreeMode, 1);
  level->EnableControls();
  step();
  ASSERT_TRUE(shown("Canvas/CoinPanel/CoinText"));
  engine::UIRect coins;
  ASSERT_TRUE(engine::UISystem::get().screenRect(at("Canvas/CoinPanel/CoinText"), coins));
  for (const auto& e : engine::UISystem::get().layout())
    if (e.object->GetComponent<engine::Button>())
      EXPECT_FALSE(overlap(coins, e.rect)) << "the coin read-out covers " << e.object->name();
}

// The result dialog's interstitial covers the screen and takes the taps until it closes (a tap on
// it must not press the dialog's buttons unseen); then a rewarded option shows its video at the
// first press; with no video loaded the dialog says so where the player reads it.
TEST_F(DrivingPlayTest, ARewardedOptionAnswersTheFirstPress) {
  eng->scenes().loadNow("SplashScreen");
  runFor(1);
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  engine::AdNetwork& ads = engine::AdNetwork::current();
  GameManager::Instance().GameLoose(0);
  ASSERT_TRUE(runUntil([&] { return ads.currentShowing().has_value(); }, 5)) << "the dialog's interstitial";
  ASSERT_TRUE(shown("Canvas/LevelFailed"));
  step();  // the frame that lays the ad out
  engine::Vector2 centre;
  EXPECT_FALSE(onScreen("Canvas/LevelFailed/ReviveTime", centre)) << "under the interstitial";
  ASSERT_TRUE(runUntil([&] { return !ads.currentShowing(); }, 15)) << "the interstitial closes";
  tap("Canvas/LevelFailed/ReviveTime");
  auto showing = ads.currentShowing();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->format, engine::AdFormat::Rewarded) << "the first press shows the video";
  ASSERT_TRUE(runUntil([&] { return !ads.currentShowing(); }, 15));
  step(2);
  EXPECT_FALSE(shown("Canvas/LevelFailed")) << "revived";
  EXPECT_EQ(level->InfoText->text, "");

  // No video ready (the next one is still loading): the press says so, in red, readable.
  GameManager::Instance().GameLoose(0);
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/LevelFailed"); }, 5));
  level->Game_Elements.ReviveChancesBtn->gameObject()->SetActive(true);
  ads.setSettings(engine::AdsSettings::forBehaviour(engine::AdsBehaviour::NoFill));
  AdsManager_Admob::instance->RequestAdmobRewardedVideo();
  step();
  tap("Canvas/LevelFailed/ReviveChances");
  EXPECT_EQ(level->InfoText->text, "AD NOT FOUND");
  EXPECT_EQ(level->InfoText->color, engine::Color::red());
  EXPECT_TRUE(shown("Canvas/AdInfo"));
  runFor(2.1f);
  EXPECT_EQ(level->InfoText->text, "") << "and goes again";
}

// The car's log line of the time scale is written when the value changes, not every frame.
TEST_F(DrivingPlayTest, TheTimeScaleIsLoggedWhenItChanges) {
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  boardAndWaitForTheControls(level);
  log.clear();
  runFor(3);
  EXPECT_LE(log.countExact("1"), 1);
  engine::Time::setTimeScale(0.5f);
  runFor(1);
  EXPECT_EQ(log.countExact("0.5"), 1);
}

}  // namespace

// The nitro tank on the real car: firing, draining, the wind-down and the refill; the nitro bar
// and the speed indicator that read the car.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/CarTrackFixture.h"
#include "gameplay/NitroBarRefill.h"
#include "gameplay/SpeedIndicator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::Time;

// Fixture for the nitro tank on an empty road. It loads the track, switches off the level content
// that could interrupt a long run, and caches the effect objects and the sound below the car.
// Tests set the throttle and a starting velocity, call UseBoost or drive over a pad, then compare
// the tank, the top speed and the input lock with elapsed game time. Frames run at 60 per second,
// so 30 frames are half a second.
class NitroTest : public CarTrack {
 protected:
  void SetUp() override {
    loadTrack();
    // An empty road: no checkpoint, finish or zone gets in the way of a long drive.
    for (const char* name : {"CheckPoint1", "FinishLine", "KillZone", "CoinA", "CoinB", "CamZone", "BoostPad",
                             "BoostPad2", "BrakeZone", "Crate", "Rock", "PlainZone"}) {
      // The pointer is kept so that a test can switch a single object back on, as the two-pad test
      // does.
      cleared[name] = find(name);
      cleared[name]->SetActive(false);
    }
    effects = car->transform()->Find("NitroFx");
    waves = car->transform()->Find("NitroWaves")->gameObject();
    sound = car->transform()->Find("NitroSound")->GetComponent<engine::AudioSource>();
  }
  // True only when the waves and both effect children are on. The parent "NitroFx" is not looked
  // at, because it stays active even with the effects off.
  bool effectsOn() const {
    return waves->activeSelf() && effects->GetChild(0)->gameObject()->activeSelf() &&
           effects->GetChild(1)->gameObject()->activeSelf();
  }
  // Not the negation of effectsOn(): with only some of the three objects active both return false,
  // so a half-switched state fails either expectation.
  bool effectsOff() const {
    return !waves->activeSelf() && !effects->GetChild(0)->gameObject()->activeSelf() &&
           !effects->GetChild(1)->gameObject()->activeSelf();
  }
  /// Runs frames until `seconds` of game time have passed since `since`.
  void untilGameTime(double since, double seconds) {
    while (Time::time() - since < seconds - 1e-6) frames(1);
  }

  std::map<std::string, GameObject*> cleared;  // the level content taken off the road
  engine::Transform* effects = nullptr;
  GameObject* waves = nullptr;
  engine::AudioSource* sound = nullptr;
};

TEST_F(NitroTest, StartsFullWithTheEffectsAndTheSoundOff) {
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 1.0f);
  EXPECT_FLOAT_EQ(nitro->currentMaxSpeed, 180.0f);
  EXPECT_TRUE(effects->gameObject()->activeSelf());
  EXPECT_TRUE(effectsOff());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(sound->loop);
  EXPECT_FLOAT_EQ(sound->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(sound->minDistance, 3.0f);
  ASSERT_TRUE(sound->clip);
  EXPECT_EQ(sound->clip, nitro->nitroSound);
}

// The numbers follow from two rates. Firing drains 0.25 per second, so 3 s take 0.75 and leave
// 0.25; refilling adds 0.1 per second, so the missing 0.75 takes 7.5 s.
TEST_F(NitroTest, AThreeSecondBoostFromFullLeavesAQuarterAndRefillsInSevenAndAHalf) {
  controller->setInputs(1, 0, 0, 0);
  launch(-400, 15);
  frames(1);
  // Taken after one frame and before the boost, as the baseline for the push.
  const float cruise = glm::length(body->velocity());
  nitro->UseBoost();
  const double t0 = Time::time();
  frames(30);
  EXPECT_FLOAT_EQ(controller->maxspeed, 205.0f) << "top speed raised while firing";
  EXPECT_TRUE(effectsOn());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_GT(sound->volume, 0.3f);
  EXPECT_GT(sound->pitch, 1.1f);
  // 30 frames are 0.5 s of firing, so about 0.875 should be left.
  EXPECT_NEAR(nitro->nitroCapacity, 1.0f - 0.25f * 0.5f, 0.01f);
  EXPECT_GT(glm::length(body->velocity()), cruise + 2.0f) << "pushed forward";

  // The limit of 400 frames is about 6.7 s, well past the expected 3 s, so a late end shows up in
  // the time check below rather than as a timeout.
  ASSERT_TRUE(framesUntil([&] { return !nitro->usingNitro; }, 400));
  EXPECT_NEAR(Time::time() - t0, 3.0, 0.02);
  // The wind-down is checked one frame after the boost flag drops.
  frames(1);
  EXPECT_NEAR(nitro->nitroCapacity, 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(controller->maxspeed, 180.0f) << "normal top speed after the wind-down";
  EXPECT_FALSE(controller->canControl) << "input cut for a moment";
  EXPECT_TRUE(effectsOff());
  EXPECT_TRUE(sound->isPlaying()) << "the sound goes on, fading";
  // The input cut is timed from here, and 0.1 s is about six frames.
  const double windDown = Time::time();
  ASSERT_TRUE(framesUntil([&] { return controller->canControl; }, 30));
  EXPECT_NEAR(Time::time() - windDown, 0.1, 0.02);
  EXPECT_LT(sound->volume, 0.9f);

  // Computed from the start of the boost, so the frames already spent on the wind-down count
  // towards the refill time.
  const double ended = t0 + 3.0;
  // After 7.4 s the tank should hold 0.25 + 0.74 = 0.99, just short of full. After 7.6 s the sum
  // would be 1.01, so the exact 1.0 below also shows that the refill stops at the top.
  untilGameTime(ended, 7.4);
  EXPECT_LT(nitro->nitroCapacity, 1.0f);
  EXPECT_GT(nitro->nitroCapacity, 0.98f);
  untilGameTime(ended, 7.6);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 1.0f);
}

TEST_F(NitroTest, ASecondPadDuringABoostIsIgnored) {
  for (const char* pad : {"BoostPad", "BoostPad2"}) cleared[pad]->SetActive(true);
  controller->setInputs(1, 0, 0, 0);
  launch(290, 30);  // the pads are 30 m apart: about 1 s
  ASSERT_TRUE(framesUntil([&] { return nitro->usingNitro; }, 60));
  const double first = Time::time();
  // The second pad is reached while the first boost is still running, which the next expectation
  // confirms.
  ASSERT_TRUE(framesUntil([&] { return car->transform()->position().z > 335.0f; }, 120)) << "over the second pad";
  EXPECT_TRUE(nitro->usingNitro);
  ASSERT_TRUE(framesUntil([&] { return !nitro->usingNitro; }, 400));
  // A boost restarted by the second pad would end about 4 s after the first one, far outside the
  // tolerance.
  EXPECT_NEAR(Time::time() - first, 3.0, 0.03) << "the boost still ends 3 s after the first pad";
  // Half a second more, to catch a second boost that only begins once the first has ended.
  frames(30);
  EXPECT_FALSE(nitro->usingNitro);
}

TEST_F(NitroTest, AnEmptyTankGivesNoPushAndNoRefillUntilTheBoostIsOver) {
  // Emptied before UseBoost, so there is not a single step in which the boost could fire.
  nitro->nitroCapacity = 0;
  controller->setInputs(1, 0, 0, 0);
  launch(-400, 15);
  nitro->UseBoost();
  const double t0 = Time::time();
  // 2 s, still inside the 3 s boost.
  frames(120);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.0f) << "no refill while the boost is in force";
  EXPECT_FLOAT_EQ(controller->maxspeed, 180.0f);
  EXPECT_FALSE(nitro->once);
  EXPECT_TRUE(controller->canControl) << "nothing fired, so nothing winds down";
  EXPECT_TRUE(effectsOff());
  untilGameTime(t0, 3.05);
  EXPECT_FALSE(nitro->usingNitro);
  // One more second, so with the 0.05 s already passed the tank should hold about 0.105.
  frames(60);
  EXPECT_NEAR(nitro->nitroCapacity, 0.1f * (Time::time() - t0 - 3.0), 0.01f) << "refilling once it is over";
}

TEST_F(NitroTest, ACarRollingBackDoesNotFireAndLosesNothing) {
  launch(-400, -5);  // reversing: the controller's speed is below 0
  // Half full, so that a drain and a refill would both be visible: one second of firing would take
  // it to 0.25.
  nitro->nitroCapacity = 0.5f;
  nitro->UseBoost();
  frames(60);
  // Checks that the car is still rolling backwards after the second; otherwise the expectations
  // below would test something else.
  ASSERT_LT(controller->speed(), 0.0f);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.5f) << "no drain without forward speed, no refill in a boost";
  EXPECT_FLOAT_EQ(controller->maxspeed, 180.0f);
  EXPECT_FALSE(nitro->once);
  EXPECT_TRUE(effectsOff());
}

TEST_F(NitroTest, TheFirstStepThatCannotFireWindsDownOnce) {
  controller->setInputs(1, 0, 0, 0);
  launch(-400, 15);
  nitro->nitroCapacity = 0.05f;  // empty after 0.2 s of firing
  nitro->UseBoost();
  const double t0 = Time::time();
  // The exact comparison relies on the drain stopping at 0 rather than stepping below it.
  ASSERT_TRUE(framesUntil([&] { return nitro->nitroCapacity == 0.0f; }, 60));
  EXPECT_NEAR(Time::time() - t0, 0.2, 0.02);
  // The next frame contains the first step that finds the tank empty, and that step starts the
  // wind-down.
  frames(1);
  EXPECT_FALSE(controller->canControl);
  EXPECT_FLOAT_EQ(controller->maxspeed, 180.0f);
  // 12 frames are 0.2 s, twice the length of the input cut.
  frames(12);
  EXPECT_TRUE(controller->canControl) << "0.1 s later the player drives again";
  // About 1.4 s into the boost by now. A wind-down repeated on each empty step would keep cutting
  // the input during this second.
  frames(60);
  EXPECT_TRUE(controller->canControl) << "wound down once, not every step";
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.0f) << "still in the boost: no refill";
}

TEST_F(NitroTest, TheBarShowsTheTankOfItsCar) {
  GameObject* hud = GameObject::Create("NosBar");
  auto* image = hud->AddComponent<engine::Image>();
  auto* bar = hud->AddComponent<NitroBarRefill>();
  bar->nosBar = image;
  // A value that matches neither the full tank nor the 0.4 used below, so an unwanted write to the
  // bar would show.
  image->setFillAmount(0.7f);
  frames(1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.7f) << "no car yet: unchanged";
  bar->Player = GameObject::Find("CoinFx");  // an object without a vehicle controller
  frames(1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.7f);
  bar->Player = car;
  nitro->nitroCapacity = 0.4f;
  // If a refill step falls in this frame it adds only about 0.0017, which the tolerance covers.
  frames(1);
  EXPECT_NEAR(image->fillAmount(), 0.4f, 0.01f);
}

TEST_F(NitroTest, TheSpeedIndicatorInTheCarShowsOneAndAHalfTimesTheSpeed) {
  GameObject* dash = GameObject::Create("Dash");
  // Parented before the indicator is added, so the car is already above it when it starts.
  dash->transform()->SetParent(car->transform(), false);
  auto* text = dash->AddComponent<engine::Text>();
  dash->AddComponent<SpeedIndicator>();
  launch(-400, 12.7f);  // about 45.7 km/h
  frames(1);
  EXPECT_EQ(text->text, SpeedIndicator::format(controller->speed()));
  EXPECT_NE(text->text.find("\nKmph"), std::string::npos);
  // stoi reads the leading number and stops at the line break. 45.7 km/h times 1.5 is about 68.6,
  // so a bound of 60 rules out the unscaled speed and leaves room for some slowing down.
  EXPECT_GT(std::stoi(text->text), 60);
}

}  // namespace
}  // namespace testsupport

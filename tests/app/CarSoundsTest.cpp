// The car's sounds on the shipped cars: the engine's two loops follow the engine speed and the
// throttle, the tyres screech in a slide and not on a straight run, and a jump ends in one
// landing thump. The sound objects are set up as in the gameplay scene, with its clips.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/TyreSounds.h"
#include "tests/app/ShippedCarTrack.h"

namespace {

using engine::AudioSource;
using engine::GameObject;

class CarSounds : public ShippedCarTrack {
 protected:
  AudioSource* source(const std::string& name, const std::string& clip, bool loop) {
    GameObject* o = GameObject::Create(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->clip = eng->assets().load<engine::AudioClip>(clip);
    return s;
  }
  void SetUp() override {
    ShippedCarTrack::SetUp();
    idle = source("EngineSound", "engine_low", true);
    load = source("EngineLoad", "engine_high", true);
    engineSound = idle->gameObject()->AddComponent<engine::EngineSound>();
    engineSound->loadSource = load;
    GameObject* tyres = GameObject::Create("TyreSounds");
    tyreSounds = tyres->AddComponent<engine::TyreSounds>();
    screech = source("Screech", "tyre_screech", true);
    landing = source("Landing", "landing", false);
    tyreSounds->screech = screech;
    tyreSounds->landing = landing;
  }
  AudioSource *idle = nullptr, *load = nullptr, *screech = nullptr, *landing = nullptr;
  engine::EngineSound* engineSound = nullptr;
  engine::TyreSounds* tyreSounds = nullptr;
};

TEST_F(CarSounds, TheEngineRisesThroughTheGearsAndHardensOnTheThrottle) {
  engine::CarController* car = placeCar("Coupe", {0, 0, -2000});
  driveFor(car, 0.5f, 0);
  idle->Play();
  driveFor(car, 0.2f, 0);
  const float idlePitch = idle->pitch;
  EXPECT_TRUE(load->isPlaying()) << "the load loop runs with the idle loop";
  EXPECT_GT(idle->volume, load->volume) << "at idle the idle loop leads";
  // Full throttle: within a gear the pitch climbs, and the load loop takes over.
  float highest = 0;
  for (int i = 0; i < 120 * 3; ++i) {
    stepWith(car, 1);
    highest = std::max(highest, idle->pitch);
  }
  EXPECT_GT(highest, idlePitch * 2.0f);
  EXPECT_GT(load->volume, idle->volume) << "on the throttle the load loop leads";
  // Off the throttle at the same speed the engine quietens to the idle side.
  const float loadOnThrottle = load->volume;
  driveFor(car, 1.0f, 0);
  EXPECT_LT(load->volume, loadOnThrottle);
  // The level switches the car's sounds off: silence, whatever the engine does.
  car->engineSoundOn = false;
  driveFor(car, 0.1f, 1);
  EXPECT_EQ(idle->volume, 0.0f);
  EXPECT_EQ(load->volume, 0.0f);
  idle->Stop();
  driveFor(car, 0.05f, 1);
  EXPECT_FALSE(load->isPlaying()) << "and it stops with the idle loop";
}

TEST_F(CarSounds, TyresScreechInASlideNotOnAStraightRun) {
  engine::CarController* car = placeCar("Hatch", {0, 0, -2000});
  driveFor(car, 0.5f, 0);
  accelerateTo(car, 90);
  driveFor(car, 1, 1);
  EXPECT_FALSE(screech->isPlaying()) << "a straight run at speed is quiet";
  float loudest = 0;
  for (int i = 0; i < 120; ++i) {
    car->setInputs(0.3f, 0, 1, 1);  // handbrake turn
    eng->run(1, kStep);
    loudest = std::max(loudest, screech->volume);
  }
  EXPECT_TRUE(screech->isPlaying());
  EXPECT_GT(loudest, 0.3f);
  driveFor(car, 6, 0, 0, 1);  // brake to a stop, straight
  EXPECT_FALSE(screech->isPlaying()) << "quiet again once the slide is over";
}

TEST_F(CarSounds, AJumpEndsInOneThump) {
  ramp(100, 12, 3);
  engine::CarController* car = placeCar("Muscle", {0, 0, 0});
  driveFor(car, 0.5f, 0);
  int thumps = 0;
  bool wasPlaying = false;
  for (int i = 0; i < 120 * 12; ++i) {
    stepWith(car, 1);
    if (landing->isPlaying() && !wasPlaying) ++thumps;
    wasPlaying = landing->isPlaying();
  }
  EXPECT_EQ(thumps, 1);
  EXPECT_GT(landing->volume, 0.6f) << "a long flight lands loud";
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/XvfbRunner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/window/OpenALAudioDevice.h"

using namespace testsupport;

using namespace engine;

namespace {

// OpenAL Soft's null back end mixes in real time without a sound card.
class OpenALDevice : public ::testing::Test {
 protected:
  OpenALDevice() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    auto d = std::make_unique<OpenALAudioDevice>();
    device = d.get();
    engine.addSystem(std::make_unique<AudioSystem>(std::move(d)));
  }
  AudioSource* speaker(std::shared_ptr<AudioClip> clip) {
    GameObject* go = GameObject::Create("speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    go->SetActive(true);
    return s;
  }
  Engine engine;
  OpenALAudioDevice* device = nullptr;
};

TEST_F(OpenALDevice, PlaysPausesAndFreesSourcesAsTheComponentsSay) {
  ASSERT_TRUE(device->audible()) << device->name();
  AudioSource* s = speaker(AudioClip::FromToneName("tone:440:0.3"));
  s->volume = 0.5f;
  s->pitch = 1.5f;
  s->spatialBlend = 1;
  s->minDistance = 4;
  s->Play();
  ASSERT_EQ(device->sourceCount(), 1);
  EXPECT_TRUE(device->sourcePlaying(1));

  AudioListener::setVolume(0.25f);
  AudioListener::setPause(true);
  engine.step(0.01f);
  EXPECT_FLOAT_EQ(device->listenerGain(), 0.25f);
  EXPECT_FALSE(device->sourcePlaying(1)) << "a paused listener pauses every source";
  AudioListener::setPause(false);
  engine.step(0.01f);
  EXPECT_TRUE(device->sourcePlaying(1));

  // 0.3 s at pitch 1.5 is over after 0.2 s; the component frees the OpenAL source then.
  engine.runFor(0.25f, 0.01f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(device->sourceCount(), 0);
}

TEST_F(OpenALDevice, ResetReopensTheDeviceAndTheMusicGoesOn) {
  AudioSource* music = speaker(AudioClip::FromToneName("tone:220:5"));
  music->loop = true;
  music->Play();
  engine.runFor(0.5f, 0.01f);
  LogCapture log;
  EXPECT_TRUE(AudioSettings::Reset());
  EXPECT_TRUE(device->audible());
  EXPECT_EQ(device->sourceCount(), 1) << "the playing source was started again on the new output";
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Info, "re-initialised"), 1);
}

TEST(OpenALDeviceSilent, NoDeviceMeansSilenceAndOneWarning) {
  // A back end that cannot open: the game goes on without sound and says so once. OpenAL Soft
  // reads its driver list once per process, so the test runs in a fresh child.
  if (!std::getenv("STUNTCAR_RERUN")) {
    std::string output;
    EXPECT_EQ(testsupport::rerunWithEnvironment("ALSOFT_DRIVERS", "nonexistent", output), 0) << output;
    return;
  }
  LogCapture log;
  {
    OpenALAudioDevice device;
    EXPECT_FALSE(device.audible());
    AudioClip clip("beep", 0.1f);
    EXPECT_EQ(device.play(clip, VoiceSettings{}, 0), 0u);
    device.reset();
    EXPECT_FALSE(device.audible());
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "without sound"), 1);
}

}  // namespace

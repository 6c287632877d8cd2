/*
 * Runs AudioSource components inside an Engine whose audio output is a recording device, and
 * compares what a source reports with what reached that device. The fixture builds the device,
 * hands it to an AudioSystem and keeps a raw pointer to inspect it. Tests move time by stepping
 * the engine in 1/100 s frames, so durations are checked to within 0.015 s, one and a half frames.
 * Time scale, listener volume and listener pause are set through static calls, not on the
 * fixture's objects.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"

using namespace engine;

namespace {

// Remembers what the sources asked of the device.
class RecordingDevice final : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float offset;
    VoiceSettings settings;
  };
  std::vector<Played> played;
  // Voices started and not yet stopped, with their latest settings. An update for a voice already
  // stopped would insert it again, so an empty map also shows that no update followed the stop.
  std::map<Voice, VoiceSettings> live;
  int resets = 0;
  // Starts outside the 0 to 1 range of listener volumes, so a device that was never told a volume
  // cannot pass for one that was.
  float listenerVolume = -1;
  bool listenerPaused = false;

  std::string name() const override { return "recording"; }
  bool audible() const override { return true; }
  void reset() override {
    ++resets;
    live.clear();
  }
  Voice play(const AudioClip& clip, const VoiceSettings& s, float offset) override {
    played.push_back({clip.name(), offset, s});
    // Counts up before use: the first voice is 1 and 0 is never handed out. A reset leaves the
    // counter alone, so voices opened after it get new numbers.
    live[++next_] = s;
    return next_;
  }
  void update(Voice v, const VoiceSettings& s) override { live[v] = s; }
  void setPaused(Voice, bool) override {}
  void stop(Voice v) override { live.erase(v); }
  void setListener(const Vector3&, const Quaternion&, float volume, bool paused) override {
    listenerVolume = volume;
    listenerPaused = paused;
  }

 private:
  Voice next_ = 0;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto d = std::make_unique<RecordingDevice>();
    // Taken before the move below, which leaves `d` empty.
    device = d.get();
    engine.addSystem(std::make_unique<AudioSystem>(std::move(d)));
  }
  AudioSource* source(float clipSeconds, bool playOnAwake = false) {
    GameObject* go = GameObject::Create("speaker");
    go->SetActive(false);  // fields first, as a scene file would set them
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::make_shared<AudioClip>("beep", clipSeconds);
    s->playOnAwake = playOnAwake;
    // Activation comes last so the clip and the flag are in place when the source wakes. With
    // `playOnAwake` set, the source is already playing on return.
    go->SetActive(true);
    return s;
  }
  // Real seconds until the source stops playing, stepping 1/100 s frames.
  float secondsUntilSilent(AudioSource* s, float limit = 10) {
    // Gives 0 for a source that is not playing. The limit keeps a sound that never ends from
    // hanging the test: the result is then about 10, which fails the caller's comparison.
    float t = 0;
    while (s->isPlaying() && t < limit) {
      engine.step(0.01f);
      t += 0.01f;
    }
    return t;
  }

  Engine engine;
  RecordingDevice* device = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingSoundEndsAfterItsLengthAtItsPitchInRealTime) {
  struct Case {
    float pitch, timeScale, expected;
  };
  // The expected time is the length divided by the pitch: 0.5 / 2 = 0.25 s and 0.5 / 0.5 = 1 s.
  // Time scales of 0 and 0.45 leave it at 0.5 s, since sound does not follow the game clock.
  for (Case c : {Case{1, 1, 0.5f}, Case{2, 1, 0.25f}, Case{0.5f, 1, 1.0f}, Case{1, 0, 0.5f}, Case{1, 0.45f, 0.5f}}) {
    Time::setTimeScale(c.timeScale);
    AudioSource* s = source(0.5f);
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(secondsUntilSilent(s), c.expected, 0.015f) << "pitch " << c.pitch << ", time scale " << c.timeScale;
    EXPECT_TRUE(device->live.empty()) << "the device voice is stopped too";
  }
  Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, LoopsPlayOnUntilStopped) {
  AudioSource* s = source(0.2f);
  s->loop = true;
  s->Play();
  // Two seconds is ten times the clip's length, so a time still below 0.2 shows that the position
  // wraps.
  engine.runFor(2, 0.01f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.2f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PausingTheSourceOrTheListenerHoldsThePlaybackClock) {
  AudioSource* s = source(0.5f);
  s->Play();
  engine.runFor(0.2f, 0.01f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The pause outlasts the whole clip: had the clock run on, nothing would be left. 0.5 - 0.2
  // leaves 0.3 s to play.
  engine.runFor(1, 0.01f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(secondsUntilSilent(s), 0.3f, 0.015f);

  s->Play();
  AudioListener::setPause(true);
  engine.runFor(1, 0.01f);
  EXPECT_TRUE(s->isPlaying()) << "a paused listener silences sources without stopping them";
  EXPECT_TRUE(device->listenerPaused);
  AudioListener::setPause(false);
  EXPECT_NEAR(secondsUntilSilent(s), 0.5f, 0.015f);
}

TEST_F(AudioSourceTest, ReactivatingAPlayOnAwakeSourceRestartsItFromTheBeginning) {
  AudioSource* s = source(1.0f, true);
  EXPECT_TRUE(s->isPlaying());
  engine.runFor(0.6f, 0.01f);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  // One play for the first activation and one for the second, which starts at 0 although 0.6 s had
  // already run.
  EXPECT_EQ(device->played.size(), 2u);
  EXPECT_EQ(device->played.back().offset, 0);
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceWarnsAndPlaysNothing) {
  AudioSource* s = source(1.0f);
  s->setEnabled(false);
  LogCapture log;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Warning, "disabled audio source"), 1);
  EXPECT_TRUE(device->played.empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
  AudioSource* s = source(0.1f);
  auto ding = std::make_shared<AudioClip>("ding", 0.3f);
  s->PlayOneShot(ding, 0.5f);
  s->PlayOneShot(ding);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(device->played.size(), 2u);
  EXPECT_FLOAT_EQ(device->played[0].settings.volume, 0.5f);
  // Both shots start together, so silence comes after one ding of 0.3 s, not after two in a row.
  EXPECT_NEAR(secondsUntilSilent(s), 0.3f, 0.015f);
}

TEST_F(AudioSourceTest, ResetReopensTheOutputAndPlayingSoundsGoOnFromWhereTheyWere) {
  AudioSource* s = source(2.0f);
  s->volume = 0.8f;
  s->mute = true;
  s->Play();
  engine.runFor(0.5f, 0.01f);
  AudioSettings::Reset();
  EXPECT_EQ(device->resets, 1);
  // The first entry is the original Play, the second the same sound started again after the reset,
  // at the 0.5 s it had reached. Its settings carry the mute as volume 0, not the 0.8 of the
  // field.
  ASSERT_EQ(device->played.size(), 2u);
  EXPECT_NEAR(device->played[1].offset, 0.5f, 0.015f);
  EXPECT_FLOAT_EQ(device->played[1].settings.volume, 0) << "muted";
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(AudioSystem::get().reinitialiseCount(), 1);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndReachesTheDevice) {
  AudioListener::setVolume(1.7f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(0.4f);
  // Reading the volume back needs no frame, but the device gets it during a step.
  engine.step(0.01f);
  EXPECT_FLOAT_EQ(device->listenerVolume, 0.4f);
  AudioListener::setVolume(-3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

}  // namespace

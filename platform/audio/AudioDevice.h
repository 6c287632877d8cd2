#pragma once
// The sound output behind the audio components. The components keep the playback state
// (what plays, for how long, paused or not) so that headless runs and tests behave exactly like
// windowed ones; a device only makes that state audible. NullAudioDevice is the headless one.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"

namespace engine {

class AudioClip;

/// What a device needs to know about one playing sound.
struct VoiceSettings {
  float volume = 1;        // 0..1, already multiplied by nothing else
  float pitch = 1;         // playback speed
  bool loop = false;
  float spatialBlend = 0;  // 0 plain stereo, 1 fully positioned in the world
  float minDistance = 1;   // no attenuation closer than this
  float maxDistance = 500;
  Vector3 position{0, 0, 0};
  int priority = 128;      // 0 most important .. 256 least
};

class AudioDevice {
 public:
  using Voice = uint32_t;  // 0 is "no voice"

  virtual ~AudioDevice() = default;
  /// Short name for the log ("null", "OpenAL Soft ...").
  virtual std::string name() const = 0;
  /// True while the device produces sound (false when it failed to open and runs silent).
  virtual bool audible() const = 0;
  /// Closes and re-opens the output with its current configuration. Voices are gone afterwards.
  virtual void reset() = 0;

  /// Starts `clip` at `offsetSeconds` into it; returns 0 when it cannot play (no device, no data).
  virtual Voice play(const AudioClip& clip, const VoiceSettings& settings, float offsetSeconds) = 0;
  virtual void update(Voice voice, const VoiceSettings& settings) = 0;
  virtual void setPaused(Voice voice, bool paused) = 0;
  virtual void stop(Voice voice) = 0;

  /// The listener: pose, master volume and global pause.
  virtual void setListener(const Vector3& position, const Quaternion& rotation, float volume, bool paused) = 0;
  /// Called once per frame after all voices were updated.
  virtual void endFrame() {}
};

/// A device that plays nothing; voices still get ids so callers need no special cases.
class NullAudioDevice final : public AudioDevice {
 public:
  std::string name() const override { return "null"; }
  bool audible() const override { return false; }
  void reset() override {}
  Voice play(const AudioClip&, const VoiceSettings&, float) override { return ++next_; }
  void update(Voice, const VoiceSettings&) override {}
  void setPaused(Voice, bool) override {}
  void stop(Voice) override {}
  void setListener(const Vector3&, const Quaternion&, float, bool) override {}

 private:
  Voice next_ = 0;
};

}  // namespace engine

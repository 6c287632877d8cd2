#pragma once
// A sound: decoded PCM from a WAV file, or a generated tone. Scenes name clips like any asset;
// a clip named "tone:FREQUENCY:SECONDS" (for example "tone:440:0.5") is a generated sine tone,
// which stands in wherever a short beep is the sound. A WAV file's headers are read and checked
// when the clip loads; its samples only when a sound device first asks for them, so a run
// with no device (headless, tests) never reads the music.
#include <memory>
#include <string>

#include "platform/audio/WavFile.h"
#include "platform/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  /// A clip of decoded PCM (shared, so copies of a clip cost nothing).
  AudioClip(std::string name, PcmData pcm);
  /// A clip with a length but no samples: the null back end times it like a real one.
  AudioClip(std::string name, float lengthSeconds);

  /// Loads a WAV file's layout (the samples follow on first use); throws std::runtime_error
  /// naming the file when it cannot be read or its headers are wrong.
  static std::shared_ptr<AudioClip> FromWav(const std::string& path, const std::string& name);
  /// A sine tone with short fades at both ends so it does not click.
  static std::shared_ptr<AudioClip> Tone(float frequency, float seconds, float amplitude = 0.5f);
  /// True when `name` has the "tone:FREQUENCY:SECONDS" form.
  static bool IsToneName(const std::string& name);
  /// The tone a "tone:..." name describes; throws std::invalid_argument for a malformed name.
  static std::shared_ptr<AudioClip> FromToneName(const std::string& name);

  float length() const { return length_; }  // seconds at pitch 1
  int samples() const { return sharedPcm() ? pcm_->frames() : 0; }  // frames per channel
  int frequency() const { return sharedPcm() ? pcm_->frequency : 0; }
  int channels() const { return sharedPcm() ? pcm_->channels : 0; }
  /// The decoded sound, or null for a clip that only has a length.
  const PcmData* pcm() const { return sharedPcm().get(); }
  /// The same, shared: devices keep a weak hold on it to cache their copy of the samples.
  /// A tone named in a scene makes its samples here, on first use, and a WAV file's are read
  /// here: a run without a sound device (headless, tests) never spends time on them. A file
  /// that can no longer be read is logged as an error, naming it, and plays as silence.
  const std::shared_ptr<const PcmData>& sharedPcm() const;

 private:
  struct ToneShape {
    float frequency = 0, seconds = 0, amplitude = 0;
  };
  static PcmData tonePcm(const ToneShape& tone);

  mutable std::shared_ptr<const PcmData> pcm_;
  ToneShape tone_;  // frequency 0: not a tone waiting to be made
  std::string wavPath_;  // not empty: a WAV file whose samples are read on first use
  WavLayout wavLayout_;
  float length_ = 0;
};

}  // namespace engine

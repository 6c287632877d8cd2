#pragma once
// Sound output through OpenAL Soft. When no output device opens (no sound card, no server),
// the device says so once in the log and plays nothing; the game runs on silently.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

// OpenAL Soft's own names for its handle types, so this header needs no AL include.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

struct PcmData;

class OpenALAudioDevice final : public AudioDevice {
 public:
  OpenALAudioDevice();
  ~OpenALAudioDevice() override;

  std::string name() const override;
  bool audible() const override { return context_ != nullptr; }
  void reset() override;

  Voice play(const AudioClip& clip, const VoiceSettings& settings, float offsetSeconds) override;
  void update(Voice voice, const VoiceSettings& settings) override;
  void setPaused(Voice voice, bool paused) override;
  void stop(Voice voice) override;
  void setListener(const Vector3& position, const Quaternion& rotation, float volume, bool paused) override;

  /// Number of OpenAL sources now allocated (one per live voice).
  int sourceCount() const { return static_cast<int>(voices_.size()); }
  /// The OpenAL state of a voice's source: true while it is actually playing.
  bool sourcePlaying(Voice voice) const;
  /// The listener gain OpenAL reports (for tests).
  float listenerGain() const;

 private:
  struct VoiceState {
    unsigned source = 0;
    bool paused = false;
  };
  struct CachedBuffer {
    std::weak_ptr<const PcmData> pcm;
    unsigned buffer = 0;
  };

  void open();
  void close();
  unsigned bufferFor(const AudioClip& clip);
  void apply(unsigned source, const VoiceSettings& settings);
  void applyRunState(const VoiceState& v);

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::string deviceName_;
  bool warnedSilent_ = false;
  bool warnedSources_ = false;
  std::map<const PcmData*, CachedBuffer> buffers_;
  std::map<Voice, VoiceState> voices_;
  Voice nextVoice_ = 0;
  Vector3 listenerPosition_{0, 0, 0};
  bool listenerPaused_ = false;
  float listenerVolume_ = 1;
};

}  // namespace engine

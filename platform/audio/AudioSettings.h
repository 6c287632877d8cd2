#pragma once
// The audio output's configuration, and re-initialising the output with it (used after an
// advert or a return from the background, when the platform may have taken the device away).
namespace engine {

struct AudioConfiguration {
  int sampleRate = 44100;
  int dspBufferSize = 1024;
  int speakerChannels = 2;
};

class AudioSettings {
 public:
  static AudioConfiguration GetConfiguration();
  /// Re-opens the output with `config` (this engine keeps the device's own format).
  /// Sounds that were playing go on from where they were. Returns false when no device opened.
  static bool Reset(const AudioConfiguration& config);
  static bool Reset() { return Reset(GetConfiguration()); }
};

}  // namespace engine

#pragma once
// Reading RIFF/WAVE files into 16-bit PCM: the format of the game's sound clips. Accepts
// uncompressed PCM of 8, 16, 24 or 32 bits and 32-bit float, any channel count up to 8.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PcmData {
  int frequency = 0;             // samples per second per channel
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  /// Sample frames (one sample per channel each).
  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float seconds() const { return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f; }
};

/// Where a WAV file's samples are and what they are, from its chunk headers alone.
struct WavLayout {
  int frequency = 0;
  int channels = 0;
  int bits = 0;
  bool isFloat = false;
  size_t dataOffset = 0;  // from the start of the file
  size_t dataSize = 0;    // bytes of the data chunk that are in the file
  /// Samples kept (whole frames of all channels).
  size_t sampleCount() const;
  /// The length the decoded sound has, in seconds (as PcmData::seconds gives it).
  float seconds() const;
};

class WavFile {
 public:
  /// Decodes a WAV file; throws std::runtime_error naming the file and what is wrong with it.
  static PcmData load(const std::string& path);
  /// Reads only the chunk headers of a WAV file (seeking over the samples) and checks them as
  /// load does, with the same errors: a clip's length is known without reading its sound.
  static WavLayout readLayout(const std::string& path);
  /// The samples of a file whose layout readLayout gave; throws std::runtime_error naming the
  /// file when they cannot be read (the file changed since).
  static PcmData readSamples(const std::string& path, const WavLayout& layout);
  /// Decodes WAV bytes; `what` names the source in error messages.
  static PcmData decode(const std::vector<uint8_t>& bytes, const std::string& what);
  /// 16-bit PCM WAV bytes of `pcm` (for tests and generated sounds).
  static std::vector<uint8_t> encode(const PcmData& pcm);
};

}  // namespace engine

// The WAV reader on any bytes: it never crashes, and what it decodes encodes and decodes again
// to the same samples.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FuzzSupport.h"
#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  engine::PcmData pcm;
  try {
    pcm = engine::WavFile::decode(bytes, "fuzz input");
  } catch (const std::runtime_error&) {
    return 0;
  }
  engine::PcmData again = engine::WavFile::decode(engine::WavFile::encode(pcm), "re-encoded");
  fuzz::require(again.frequency == pcm.frequency && again.channels == pcm.channels, "the format survives");
  fuzz::require(again.samples == pcm.samples, "the samples survive");
  return 0;
}

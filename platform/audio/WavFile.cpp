#include "platform/audio/WavFile.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

int16_t toInt16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!(f == f)) f = 0;  // NaN
    f = f < -1 ? -1 : (f > 1 ? 1 : f);
    return static_cast<int16_t>(f * 32767.0f);
  }
  switch (bits) {
    case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16: return static_cast<int16_t>(le16(p));
    case 24: return static_cast<int16_t>(le16(p + 1));
    default: return static_cast<int16_t>(le16(p + 2));  // 32-bit integer
  }
}

}  // namespace

PcmData WavFile::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open sound file");
  // Read in blocks: a character at a time through an iterator was nine tenths of a load under the
  // sanitizers.
  std::vector<uint8_t> bytes;
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(path, sizeError);  // fails for a folder: it is read as before
  if (!sizeError) bytes.reserve(static_cast<size_t>(size));      // so the blocks never move the bytes read
  char block[16384];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.insert(bytes.end(), block, block + in.gcount());
  if (in.bad()) throw std::runtime_error(path + ": cannot read sound file");  // a folder opens, then fails to read
  return decode(bytes, path);
}

PcmData WavFile::decode(const std::vector<uint8_t>& bytes, const std::string& what) {
  auto fail = [&](const std::string& why) { return std::runtime_error(what + ": " + why); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw fail("not a RIFF/WAVE file");
  int format = 0, channels = 0, frequency = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = le32(chunk + 4);
    size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) throw fail("truncated format chunk");
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      frequency = static_cast<int>(le32(chunk + 12));
      bits = le16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = le16(chunk + 32);  // WAVE_FORMAT_EXTENSIBLE sub-format
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size > available ? available : size;  // tolerate a data size left unpatched by a recorder
    }
    pos += 8 + size + (size & 1);
  }
  if (!haveFormat) throw fail("no format chunk");
  if (!data) throw fail("no data chunk");
  bool isFloat = format == 3;
  if (format != 1 && !isFloat) throw fail("compressed WAV (format " + std::to_string(format) + ") is not supported");
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw fail(std::to_string(bits) + "-bit samples are not supported");
  if (channels < 1 || channels > 8) throw fail(std::to_string(channels) + " channels is not supported");
  if (frequency < 1000 || frequency > 384000) throw fail("sample rate " + std::to_string(frequency) + " is out of range");
  PcmData pcm;
  pcm.channels = channels;
  pcm.frequency = frequency;
  size_t step = static_cast<size_t>(bits / 8);
  size_t count = dataSize / step;
  count -= count % static_cast<size_t>(channels);
  pcm.samples.resize(count);
  if (!isFloat && bits == 16 && std::endian::native == std::endian::little) {
    if (count > 0) std::memcpy(pcm.samples.data(), data, count * 2);  // the stored samples are what we keep
    return pcm;
  }
  for (size_t i = 0; i < count; ++i) pcm.samples[i] = toInt16(data + i * step, bits, isFloat);
  return pcm;
}

std::vector<uint8_t> WavFile::encode(const PcmData& pcm) {
  std::vector<uint8_t> out;
  uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);
  put16(out, static_cast<uint16_t>(pcm.channels));
  put32(out, static_cast<uint32_t>(pcm.frequency));
  put32(out, static_cast<uint32_t>(pcm.frequency * pcm.channels * 2));
  put16(out, static_cast<uint16_t>(pcm.channels * 2));
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  for (int16_t s : pcm.samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine

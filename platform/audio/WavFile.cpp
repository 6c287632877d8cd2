/*
 * Turns uncompressed RIFF/WAVE sounds into interleaved 16-bit samples and writes such samples back
 * as WAV bytes. One chunk walk, layoutOf, serves both files and memory through a reader callback:
 * it finds and checks the format and data chunks, and samplesOf then converts the samples. load is
 * readLayout followed by readSamples, each opening the file itself, so the two steps can also be
 * run apart. Bad input throws std::runtime_error with the path or source name in front.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {

// Building the value byte by byte works on any host byte order and alignment. The top byte is
// widened to unsigned first, because 0x80 or more shifted by 24 would reach the sign bit of an
// int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Converts the one stored sample at p. Integers wider than 16 bits keep their top two bytes, which
// come last in little-endian order, so 24-bit skips one byte and 32-bit skips two. Floats are
// clipped to -1..1 and scaled: 0.5 gives 16383.5, cut to 16383.
int16_t toInt16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN would pass through the clipping below, and converting it to an integer is undefined, so
    // it becomes silence here.
    if (!(f == f)) f = 0;  // NaN
    f = f < -1 ? -1 : (f > 1 ? 1 : f);
    return static_cast<int16_t>(f * 32767.0f);
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 128 gives 0, 0 gives -32768 and 255
    // gives 32512.
    case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16: return static_cast<int16_t>(le16(p));
    case 24: return static_cast<int16_t>(le16(p + 1));
    default: return static_cast<int16_t>(le16(p + 2));  // 32-bit integer
  }
}

// Walks the RIFF chunks through `read(at, count, out)` (which copies up to `count` bytes from
// offset `at` of a source of `total` bytes and returns how many it copied) and checks what the
// format chunk says. The last format and data chunks win, as in a file read whole.
template <class Read>
WavLayout layoutOf(size_t total, Read read, const std::string& what) {
  auto fail = [&](const std::string& why) { return std::runtime_error(what + ": " + why); };
  uint8_t head[12];
  if (total < 12 || read(0, 12, head) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    throw fail("not a RIFF/WAVE file");
  int format = 0;
  WavLayout layout;
  bool haveFormat = false, haveData = false;
  size_t pos = 12;
  while (pos + 8 <= total) {
    uint8_t chunk[8 + 40];  // a chunk header and the longest format chunk we read
    if (read(pos, 8, chunk) != 8) throw fail("cannot read sound file");
    size_t size = le32(chunk + 4);
    // Cannot wrap below zero, because the loop condition guarantees that the 8 header bytes fit.
    size_t available = total - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) throw fail("truncated format chunk");
      // Only the first 40 bytes are read, to fit the buffer; a longer chunk is still skipped by
      // its full size below.
      const size_t body = size < 40 ? size : 40;
      if (read(pos + 8, body, chunk + 8) != body) throw fail("cannot read sound file");
      format = le16(chunk + 8);
      layout.channels = le16(chunk + 10);
      layout.frequency = static_cast<int>(le32(chunk + 12));
      layout.bits = le16(chunk + 22);
      // The real format code is the first two bytes of the sub-format, 24 bytes into the chunk
      // body, hence 8 + 24 = 32.
      if (format == 0xFFFE && size >= 40) format = le16(chunk + 32);  // WAVE_FORMAT_EXTENSIBLE sub-format
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      layout.dataOffset = pos + 8;
      layout.dataSize = size > available ? available : size;  // tolerate a data size left unpatched by a recorder
      haveData = true;
    }
    // Chunks are padded to an even length: a 5-byte chunk moves the position by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  // Checked after the walk, since the two chunks are accepted in either order. The limits below
  // also keep the later divisions by sample size, channels and frequency away from zero.
  if (!haveFormat) throw fail("no format chunk");
  if (!haveData) throw fail("no data chunk");
  layout.isFloat = format == 3;
  const int bits = layout.bits, channels = layout.channels, frequency = layout.frequency;
  if (format != 1 && !layout.isFloat) throw fail("compressed WAV (format " + std::to_string(format) + ") is not supported");
  if (layout.isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw fail(std::to_string(bits) + "-bit samples are not supported");
  if (channels < 1 || channels > 8) throw fail(std::to_string(channels) + " channels is not supported");
  // A stored rate too large for int has turned negative by now and is refused here too.
  if (frequency < 1000 || frequency > 384000) throw fail("sample rate " + std::to_string(frequency) + " is out of range");
  return layout;
}

// The samples of `layout` from `data`, its data chunk.
PcmData samplesOf(const WavLayout& layout, const uint8_t* data) {
  PcmData pcm;
  pcm.channels = layout.channels;
  pcm.frequency = layout.frequency;
  const size_t step = static_cast<size_t>(layout.bits / 8);
  const size_t count = layout.sampleCount();
  pcm.samples.resize(count);
  // Only a little-endian host can copy 16-bit samples as they are; others take the loop, where
  // toInt16 assembles the bytes.
  if (!layout.isFloat && layout.bits == 16 && std::endian::native == std::endian::little) {
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (count > 0) std::memcpy(pcm.samples.data(), data, count * 2);  // the stored samples are what we keep
    return pcm;
  }
  for (size_t i = 0; i < count; ++i) pcm.samples[i] = toInt16(data + i * step, layout.bits, layout.isFloat);
  return pcm;
}

}  // namespace

// Drops a sample or frame cut off at the end: 11 bytes of 16-bit stereo hold 5 whole samples, of
// which 4 are kept. An unfilled layout gives 0 instead of dividing by zero.
size_t WavLayout::sampleCount() const {
  if (bits < 8 || channels < 1) return 0;
  size_t count = dataSize / static_cast<size_t>(bits / 8);
  return count - count % static_cast<size_t>(channels);
}

// Uses the same integer frame count and float division as PcmData::seconds, so both give the same
// length. For example, 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, or 1 second.
float WavLayout::seconds() const {
  const int frames = channels > 0 ? static_cast<int>(sampleCount()) / channels : 0;
  return frequency > 0 ? static_cast<float>(frames) / static_cast<float>(frequency) : 0.0f;
}

PcmData WavFile::load(const std::string& path) {
  const WavLayout layout = readLayout(path);
  return readSamples(path, layout);
}

WavLayout WavFile::readLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open sound file");
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  // A folder opens, then has no size (or fails to read).
  if (sizeError || !std::filesystem::is_regular_file(path)) throw std::runtime_error(path + ": cannot read sound file");
  auto read = [&](size_t at, size_t count, uint8_t* out) -> size_t {
    // A read that hit the end leaves the stream in a failed state, in which later reads would fail
    // too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return in.bad() ? 0 : static_cast<size_t>(in.gcount());
  };
  return layoutOf(static_cast<size_t>(size), read, path);
}

PcmData WavFile::readSamples(const std::string& path, const WavLayout& layout) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open sound file");
  const size_t bytes = layout.sampleCount() * static_cast<size_t>(layout.bits / 8);
  std::vector<uint8_t> data(bytes);
  in.seekg(static_cast<std::streamoff>(layout.dataOffset));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
  if (static_cast<size_t>(in.gcount()) != bytes) throw std::runtime_error(path + ": cannot read sound file (it changed since it was opened)");
  return samplesOf(layout, data.data());
}

PcmData WavFile::decode(const std::vector<uint8_t>& bytes, const std::string& what) {
  auto read = [&](size_t at, size_t count, uint8_t* out) -> size_t {
    // The test on the offset comes first because the subtraction would wrap past the end. A short
    // count tells layoutOf that the bytes are not there.
    const size_t n = at >= bytes.size() ? 0 : std::min(count, bytes.size() - at);
    if (n > 0) std::memcpy(out, bytes.data() + at, n);
    return n;
  };
  const WavLayout layout = layoutOf(bytes.size(), read, what);
  // layoutOf has cut the data size to what the buffer holds, so the conversion stays inside it.
  return samplesOf(layout, bytes.data() + layout.dataOffset);
}

std::vector<uint8_t> WavFile::encode(const PcmData& pcm) {
  std::vector<uint8_t> out;
  // Two bytes per sample make the data size even, so no padding byte is needed at the end.
  uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, a size of 236
  // and 244 bytes in all.
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);
  put16(out, static_cast<uint16_t>(pcm.channels));
  put32(out, static_cast<uint32_t>(pcm.frequency));
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  put32(out, static_cast<uint32_t>(pcm.frequency * pcm.channels * 2));
  put16(out, static_cast<uint16_t>(pcm.channels * 2));
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  for (int16_t s : pcm.samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine

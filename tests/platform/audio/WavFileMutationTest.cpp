// Damaged WAV files: every damaged copy of a valid file is either refused with an error that
// names the file, or decoded into sound whose format is in range and whose samples came from
// inside the file. Run under AddressSanitizer too, where a read past the bytes is a fault.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/audio/WavFile.h"
#include "support/Mutations.h"
#include "support/TempFolder.h"

using namespace testsupport;

using engine::PcmData;
using engine::WavFile;

namespace {

const char* kName = "sounds/Crash.wav";

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v);
  put16(out, v >> 16);
}

// A whole file of `format` (1 PCM, 3 float, 0xFFFE extensible PCM) with a "LIST" chunk before
// the data, as recorders write them.
std::vector<uint8_t> wav(int format, int bits, int channels, int frames) {
  const uint32_t fmtSize = format == 0xFFFE ? 40 : 16;
  const uint32_t dataSize = uint32_t(frames * channels * bits / 8);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put32(out, 4 + 8 + fmtSize + 8 + 4 + 8 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, fmtSize);
  put16(out, uint32_t(format));
  put16(out, uint32_t(channels));
  put32(out, 22050);
  put32(out, uint32_t(22050 * channels * bits / 8));
  put16(out, uint32_t(channels * bits / 8));
  put16(out, uint32_t(bits));
  if (format == 0xFFFE) {
    put16(out, 22);     // extension size
    put16(out, uint32_t(bits));
    put32(out, 3);      // channel mask
    put16(out, 1);      // sub-format PCM, then the rest of its GUID
    for (int i = 0; i < 14; ++i) out.push_back(uint8_t(i));
  }
  out.insert(out.end(), {'L', 'I', 'S', 'T'});
  put32(out, 4);
  out.insert(out.end(), {'I', 'N', 'F', 'O', 'd', 'a', 't', 'a'});
  put32(out, dataSize);
  for (uint32_t i = 0; i < dataSize; ++i) out.push_back(uint8_t(i * 37));
  return out;
}

struct Valid {
  const char* what;
  std::vector<uint8_t> bytes;
};

std::vector<Valid> validFiles() {
  return {{"16-bit stereo", wav(1, 16, 2, 300)},     {"8-bit mono", wav(1, 8, 1, 301)},
          {"24-bit stereo", wav(1, 24, 2, 200)},     {"32-bit mono", wav(1, 32, 1, 150)},
          {"float stereo", wav(3, 32, 2, 120)},      {"extensible 16-bit", wav(0xFFFE, 16, 2, 100)}};
}

// Decodes `bytes`; what it may end with.
void decodeAndCheck(const std::vector<uint8_t>& bytes, const std::string& what) {
  PcmData pcm;
  try {
    pcm = WavFile::decode(bytes, kName);
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(std::string(kName) + ": ", 0), 0u) << what << "\n" << message;
    return;
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << "\nnot a runtime_error naming the file: " << e.what();
    return;
  }
  EXPECT_GE(pcm.channels, 1) << what;
  EXPECT_LE(pcm.channels, 8) << what;
  EXPECT_GE(pcm.frequency, 1000) << what;
  EXPECT_LE(pcm.frequency, 384000) << what;
  EXPECT_EQ(pcm.samples.size() % size_t(pcm.channels), 0u) << what;
  EXPECT_LE(pcm.samples.size(), bytes.size()) << what << "\nmore samples than the file has bytes";
}

void setLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width && at + size_t(i) < bytes.size(); ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

TEST(WavFileMutation, TheValidFilesDecode) {
  for (const Valid& v : validFiles()) {
    PcmData pcm = WavFile::decode(v.bytes, kName);
    EXPECT_EQ(pcm.frequency, 22050) << v.what;
    EXPECT_GT(pcm.frames(), 99) << v.what;
  }
}

TEST(WavFileMutation, SeededRandomDamage) {
  for (const Valid& v : validFiles()) {
    const std::string original(v.bytes.begin(), v.bytes.end());
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      testsupport::Mutator mutator(seed);
      const std::string damaged = mutator.damage(original, false);
      decodeAndCheck(std::vector<uint8_t>(damaged.begin(), damaged.end()),
                     std::string(v.what) + ", seed " + std::to_string(seed) + ": " + mutator.describe());
    }
  }
}

TEST(WavFileMutation, EveryHeaderFieldSetToEdgeValues) {
  // Offsets in the files above: RIFF size, fmt chunk size, format, channels, rate, byte rate,
  // block align, bits, then (extensible) extension size, valid bits and sub-format.
  struct Field {
    size_t at;
    int width;
  };
  const Field fields[] = {{4, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 4}, {28, 4}, {32, 2}, {34, 2}, {36, 2}, {38, 2}, {44, 2}};
  const uint32_t values[] = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 24, 32, 39, 40, 41, 999, 1000, 384001,
                             0x7FFF, 0xFFFE, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFF0, 0xFFFFFFFF};
  for (const Valid& v : validFiles()) {
    // The chunk sizes after the format chunk: LIST and data.
    const size_t fmtSize = v.bytes[16];
    const Field sizes[] = {{20 + fmtSize + 4, 4}, {20 + fmtSize + 16, 4}};
    std::vector<Field> all(std::begin(fields), std::end(fields));
    all.insert(all.end(), std::begin(sizes), std::end(sizes));
    for (const Field& f : all) {
      for (uint32_t value : values) {
        std::vector<uint8_t> bytes = v.bytes;
        setLe(bytes, f.at, value, f.width);
        decodeAndCheck(bytes, std::string(v.what) + ": " + std::to_string(value) + " at " + std::to_string(f.at));
        // The same, cut short just after the field.
        bytes.resize(std::min(bytes.size(), f.at + size_t(f.width)));
        decodeAndCheck(bytes, std::string(v.what) + ": " + std::to_string(value) + " at " + std::to_string(f.at) + ", cut");
      }
    }
  }
}

TEST(WavFileMutation, FilesThatAreNotThereOrNotFilesNameThePath) {
  testsupport::TempFolder dir;
  std::filesystem::create_directory(dir / "folder.wav");
  std::ofstream(dir / "empty.wav", std::ios::binary).flush();
  for (const std::string& path : {dir / "missing.wav", dir / "folder.wav", dir / "empty.wav"}) {
    try {
      WavFile::load(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
  }
}

/*
 * Checks how sounds become 16-bit samples, from WAV bytes and from tone names. Most WAV cases
 * encode a small sound, change single header bytes at fixed offsets and decode the result, so they
 * depend on the encoder writing a 44-byte header. The clip tests go through real files in a
 * temporary folder, because a clip reads its headers at load and its samples at the first call of
 * pcm(). Damaged headers therefore have to fail at load, with the same message as a full decode,
 * while a file lost after loading gives silence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/io/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Writes the lowest byte first, the order WAV headers use: 2 becomes 2, 0, 0, 0. There is no
// bounds check, so the vector must already reach at + 4.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WavFile, RoundTripsSixteenBitStereo) {
  PcmData pcm;
  pcm.frequency = 22050;
  pcm.channels = 2;
  // Includes both ends of the 16-bit range. Six values over two channels make three frames.
  pcm.samples = {0, 1000, -1000, 32767, -32768, 5};
  PcmData back = WavFile::decode(WavFile::encode(pcm), "test");
  EXPECT_EQ(back.frequency, 22050);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.samples, pcm.samples);
  EXPECT_EQ(back.frames(), 3);
}

TEST(WavFile, EightBitAndFloatSamplesBecomeSixteenBit) {
  PcmData pcm;
  pcm.frequency = 8000;
  pcm.channels = 1;
  pcm.samples = {0, 0};
  std::vector<uint8_t> bytes = WavFile::encode(pcm);
  // Rewrite as 8-bit: one byte per sample, 128 is silence.
  std::vector<uint8_t> eight(bytes.begin(), bytes.begin() + 44);
  // In the 44-byte header, offset 34 holds the bits per sample, 32 the bytes per frame and 40 the
  // size of the data. All three must agree with the two bytes added below.
  eight[34] = 8;
  eight[32] = 1;
  put32(eight, 40, 2);
  eight.push_back(128);
  eight.push_back(255);
  PcmData e = WavFile::decode(eight, "eight");
  // 8-bit samples are unsigned: 128 is taken off and the rest shifted up, so 255 becomes 127 * 256
  // = 32512.
  EXPECT_EQ(e.samples, (std::vector<int16_t>{0, 127 << 8}));

  std::vector<uint8_t> flt(bytes.begin(), bytes.begin() + 44);
  flt[20] = 3;  // IEEE float
  flt[34] = 32;
  put32(flt, 40, 8);
  float values[2] = {0.5f, -2.0f};  // the second is clipped
  flt.resize(44 + sizeof values);
  std::memcpy(flt.data() + 44, values, sizeof values);
  PcmData f = WavFile::decode(flt, "float");
  // The scale is 32767 and the fraction is cut: 0.5 gives 16383.5 and so 16383. The clipped -1
  // gives -32767, not -32768.
  EXPECT_EQ(f.samples, (std::vector<int16_t>{16383, -32767}));
}

TEST(WavFile, BrokenFilesAreErrorsThatNameThem) {
  PcmData pcm;
  pcm.frequency = 44100;
  pcm.channels = 1;
  pcm.samples = {1, 2, 3};
  std::vector<uint8_t> good = WavFile::encode(pcm);
  std::vector<uint8_t> compressed = good;
  compressed[20] = 2;  // ADPCM
  // 12 bytes of RIFF header and 24 of format chunk, so the file ends just before its data chunk.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  std::vector<uint8_t> truncatedData(good.begin(), good.end() - 3);  // data size says more than is there
  for (auto& [bytes, why] : std::vector<std::pair<std::vector<uint8_t>, std::string>>{
           {compressed, "compressed"}, {noData, "no data"}, {notRiff, "not a RIFF"}}) {
    try {
      WavFile::decode(bytes, "sfx/crash.wav");
      // Non-fatal, so the remaining broken files are still tried.
      ADD_FAILURE() << why << " decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("sfx/crash.wav"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
  // A recorder that never patched its data size: the samples that are there are kept.
  EXPECT_EQ(WavFile::decode(truncatedData, "short").samples.size(), 1u);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read at once.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(AudioClip, AWavClipHasItsLengthAtLoadAndItsSamplesOnFirstUse) {
  testsupport::TempFolder dir;
  PcmData pcm;
  pcm.frequency = 22050;
  pcm.channels = 2;
  // 2205 frames at 22050 Hz are 0.1 s. The values run from -9000 to 21863, so the cast to 16 bits
  // loses nothing.
  for (int i = 0; i < 2205 * 2; ++i) pcm.samples.push_back(static_cast<int16_t>(i * 7 - 9000));
  std::vector<uint8_t> bytes = WavFile::encode(pcm);
  bytes.push_back(0x55);  // a stray odd byte past the data chunk, as some recorders leave
  writeFile(dir / "a.wav", bytes);
  auto clip = AudioClip::FromWav(dir / "a.wav", "a");
  EXPECT_FLOAT_EQ(clip->length(), pcm.seconds());
  ASSERT_NE(clip->pcm(), nullptr);
  EXPECT_EQ(clip->pcm()->samples, pcm.samples);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);

  // The file goes away before a device asks for the sound: an error naming it, and silence of
  // the clip's length in its place (the clip's timing is kept).
  writeFile(dir / "b.wav", bytes);
  auto gone = AudioClip::FromWav(dir / "b.wav", "b");
  // Removed after the load but before the first pcm(), the gap in which the samples are not yet in
  // memory.
  std::filesystem::remove(dir / "b.wav");
  engine::LogCapture log;
  ASSERT_NE(gone->pcm(), nullptr);
  EXPECT_EQ(gone->samples(), pcm.frames());
  EXPECT_EQ(gone->pcm()->samples, std::vector<int16_t>(pcm.samples.size(), 0));
  // pcm() has been called twice by now, so the silence is kept and the file is not tried again.
  EXPECT_EQ(log.count(engine::LogLevel::Error, dir / "b.wav"), 1) << "reported once, naming the file";
  EXPECT_FLOAT_EQ(gone->length(), pcm.seconds());
}

TEST(AudioClip, AWavClipWithBrokenHeadersFailsToLoadAsDecodingItWould) {
  testsupport::TempFolder dir;
  PcmData pcm;
  pcm.frequency = 44100;
  pcm.channels = 1;
  pcm.samples = {1, 2, 3};
  const std::vector<uint8_t> good = WavFile::encode(pcm);
  std::vector<uint8_t> compressed = good;
  compressed[20] = 2;
  std::vector<uint8_t> eightChannelsTooMany = good;
  eightChannelsTooMany[22] = 9;
  std::vector<uint8_t> shortFormat = good;
  // Sets the size of the format chunk to 12, less than the 16 bytes its fields need.
  put32(shortFormat, 16, 12);
  const std::vector<std::vector<uint8_t>> broken = {
      compressed, eightChannelsTooMany, shortFormat, {good.begin(), good.begin() + 36}, {good.begin(), good.begin() + 10}, {}};
  for (size_t i = 0; i < broken.size(); ++i) {
    const std::string path = dir / ("broken" + std::to_string(i) + ".wav");
    writeFile(path, broken[i]);
    std::string decoded, loaded;
    try {
      // Given the path as its name, so that both messages name the same file and can be compared
      // as whole texts.
      WavFile::decode(broken[i], path);
    } catch (const std::runtime_error& e) {
      decoded = e.what();
    }
    try {
      AudioClip::FromWav(path, "broken");
    } catch (const std::runtime_error& e) {
      loaded = e.what();
    }
    // Without this check, two calls that both succeeded would compare as equal empty texts.
    EXPECT_FALSE(decoded.empty()) << i;
    EXPECT_EQ(loaded, decoded) << i;
  }
}

TEST(AudioClip, ToneNamesMakeTonesOfThatLengthAndBadNamesAreErrors) {
  auto tone = AudioClip::FromToneName("tone:440:0.5");
  EXPECT_EQ(tone->name(), "tone:440:0.5");
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  // Half a second at 44100 samples per second.
  EXPECT_EQ(tone->samples(), 22050);
  EXPECT_EQ(tone->channels(), 1);
  // It really is 440 Hz: count rising zero crossings over the half second.
  const auto& s = tone->pcm()->samples;
  int crossings = 0;
  // A rise from below zero to zero or above happens once per cycle, so 440 Hz over 0.5 s gives
  // 220. The wave starts at 0 with nothing before it, hence the tolerance of one.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  EXPECT_NEAR(crossings, 220, 1);
  EXPECT_EQ(s.front(), 0) << "faded in, no click";
  // Covers missing parts, a frequency that is no number, one of 5, a length of zero and text after
  // the length.
  for (const char* bad : {"tone:", "tone:440", "tone:440:", "tone:abc:1", "tone:5:1", "tone:440:0", "tone:440:1x"})
    EXPECT_THROW(AudioClip::FromToneName(bad), std::invalid_argument) << bad;
}

}  // namespace

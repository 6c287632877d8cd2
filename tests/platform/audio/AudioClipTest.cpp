#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

using namespace engine;

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WavFile, RoundTripsSixteenBitStereo) {
  PcmData pcm;
  pcm.frequency = 22050;
  pcm.channels = 2;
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
  eight[34] = 8;
  eight[32] = 1;
  put32(eight, 40, 2);
  eight.push_back(128);
  eight.push_back(255);
  PcmData e = WavFile::decode(eight, "eight");
  EXPECT_EQ(e.samples, (std::vector<int16_t>{0, 127 << 8}));

  std::vector<uint8_t> flt(bytes.begin(), bytes.begin() + 44);
  flt[20] = 3;  // IEEE float
  flt[34] = 32;
  put32(flt, 40, 8);
  float values[2] = {0.5f, -2.0f};  // the second is clipped
  flt.resize(44 + sizeof values);
  std::memcpy(flt.data() + 44, values, sizeof values);
  PcmData f = WavFile::decode(flt, "float");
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
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  std::vector<uint8_t> truncatedData(good.begin(), good.end() - 3);  // data size says more than is there
  for (auto& [bytes, why] : std::vector<std::pair<std::vector<uint8_t>, std::string>>{
           {compressed, "compressed"}, {noData, "no data"}, {notRiff, "not a RIFF"}}) {
    try {
      WavFile::decode(bytes, "sfx/crash.wav");
      ADD_FAILURE() << why << " decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("sfx/crash.wav"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
  // A recorder that never patched its data size: the samples that are there are kept.
  EXPECT_EQ(WavFile::decode(truncatedData, "short").samples.size(), 1u);
}

TEST(AudioClip, ToneNamesMakeTonesOfThatLengthAndBadNamesAreErrors) {
  auto tone = AudioClip::FromToneName("tone:440:0.5");
  EXPECT_EQ(tone->name(), "tone:440:0.5");
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  EXPECT_EQ(tone->samples(), 22050);
  EXPECT_EQ(tone->channels(), 1);
  // It really is 440 Hz: count rising zero crossings over the half second.
  const auto& s = tone->pcm()->samples;
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  EXPECT_NEAR(crossings, 220, 1);
  EXPECT_EQ(s.front(), 0) << "faded in, no click";
  for (const char* bad : {"tone:", "tone:440", "tone:440:", "tone:abc:1", "tone:5:1", "tone:440:0", "tone:440:1x"})
    EXPECT_THROW(AudioClip::FromToneName(bad), std::invalid_argument) << bad;
}

}  // namespace

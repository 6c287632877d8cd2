/*
 * Builds sound clips from samples, WAV files or tone descriptions, putting off the costly part
 * until samples are wanted. The factories store only a length and a recipe: a path with its
 * layout, or a tone's shape. sharedPcm() then turns the recipe into samples once and keeps them in
 * pcm_, so a clip with neither recipe nor samples yields null. The loader at the end picks the
 * factory from the clip's name.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>
#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/io/Log.h"
#include "platform/math/Math.h"

namespace engine {

namespace {
constexpr int kToneRate = 44100;
// The length of a tone's whole number of samples, as PcmData::seconds gives it.
float toneLength(float seconds) {
  return static_cast<float>(static_cast<int>(std::lround(seconds * kToneRate))) / static_cast<float>(kToneRate);
}
}  // namespace

// length_ reads pcm_, which works because pcm_ is declared before it and so is initialised first.
AudioClip::AudioClip(std::string name, PcmData pcm)
    : Asset(std::move(name)), pcm_(std::make_shared<const PcmData>(std::move(pcm))), length_(pcm_->seconds()) {}

AudioClip::AudioClip(std::string name, float lengthSeconds) : Asset(std::move(name)), length_(lengthSeconds) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& path, const std::string& name) {
  const WavLayout layout = WavFile::readLayout(path);
  auto clip = std::make_shared<AudioClip>(name, layout.seconds());
  clip->wavPath_ = path;
  clip->wavLayout_ = layout;
  return clip;
}

const std::shared_ptr<const PcmData>& AudioClip::sharedPcm() const {
  if (pcm_) return pcm_;
  if (tone_.frequency > 0) {
    pcm_ = std::make_shared<const PcmData>(tonePcm(tone_));
  } else if (!wavPath_.empty()) {
    try {
      pcm_ = std::make_shared<const PcmData>(WavFile::readSamples(wavPath_, wavLayout_));
    } catch (const std::exception& e) {
      Log::error(std::string("AudioClip '") + name() + "': " + e.what());
      // Silence of the same shape keeps the sample count in step with the length already given
      // out. Storing it in pcm_ also means the file is not tried again and the error is logged
      // once per clip.
      PcmData silence;
      silence.frequency = wavLayout_.frequency;
      silence.channels = wavLayout_.channels;
      silence.samples.assign(wavLayout_.sampleCount(), 0);
      pcm_ = std::make_shared<const PcmData>(std::move(silence));
    }
  }
  return pcm_;
}

PcmData AudioClip::tonePcm(const ToneShape& tone) {
  const float frequency = tone.frequency, seconds = tone.seconds, amplitude = tone.amplitude;
  PcmData pcm;
  pcm.frequency = kToneRate;
  pcm.channels = 1;
  int frames = static_cast<int>(std::lround(seconds * pcm.frequency));
  // A quarter of the tone at most, so the two fades cannot overlap: 441 frames fade over 110 at
  // each end, while long tones use 220.
  int fade = std::min(frames / 4, pcm.frequency / 200);  // 5 ms
  pcm.samples.resize(static_cast<size_t>(frames));
  // A whole number of hertz repeats after rate / gcd(frequency, rate) samples: work out one
  // period and repeat it, which makes the long music tones cheap to load and keeps the phase
  // exact however long the tone is. Other frequencies are worked out sample by sample.
  const double rate = pcm.frequency;
  int period = frames;
  // For 440 Hz the gcd with 44100 is 20, so the period is 2205 samples, exactly 22 cycles.
  if (frequency == std::floor(frequency) && frequency > 0) period = pcm.frequency / std::gcd(static_cast<int>(frequency), pcm.frequency);
  std::vector<float> wave(static_cast<size_t>(std::min(period, frames)));
  for (size_t i = 0; i < wave.size(); ++i)
    wave[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * std::fmod(frequency * static_cast<double>(i) / rate, 1.0)));
  for (int i = 0; i < frames; ++i) {
    float envelope = 1.0f;
    // The ramp starts at 0, and the one below ends at 0 on the last frame; with a fade of 220,
    // frame 110 is at half strength.
    if (fade > 0 && i < fade) envelope = static_cast<float>(i) / static_cast<float>(fade);
    if (fade > 0 && frames - 1 - i < fade) envelope = static_cast<float>(frames - 1 - i) / static_cast<float>(fade);
    const float s = wave[static_cast<size_t>(period > 0 ? i % period : i)];
    // The amplitude must not exceed 1, or the product no longer fits 16 bits; 0.5 peaks at 16383.
    pcm.samples[static_cast<size_t>(i)] = static_cast<int16_t>(s * amplitude * envelope * 32767.0f);
  }
  return pcm;
}

// The frequency must be above 0, because 0 marks a clip with no tone to make. The amplitude is not
// part of the name, so tones differing only in loudness share one.
std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, float amplitude) {
  char name[64];
  std::snprintf(name, sizeof name, "tone:%g:%g", frequency, seconds);
  auto clip = std::make_shared<AudioClip>(name, toneLength(seconds));
  clip->tone_ = {frequency, seconds, amplitude};
  return clip;
}

// Checks the prefix only; FromToneName() checks the rest.
bool AudioClip::IsToneName(const std::string& name) { return name.rfind("tone:", 0) == 0; }

std::shared_ptr<AudioClip> AudioClip::FromToneName(const std::string& name) {
  auto bad = [&](const char* why) {
    return std::invalid_argument("audio clip \"" + name + "\": " + why + " (expected tone:FREQUENCY:SECONDS)");
  };
  if (!IsToneName(name)) throw bad("not a tone name");
  // Skips the five characters of "tone:". strtof leaves end at p when it finds no number, which is
  // how a missing part is noticed.
  const char* p = name.c_str() + 5;
  char* end = nullptr;
  float frequency = std::strtof(p, &end);
  if (end == p || *end != ':') throw bad("missing frequency");
  p = end + 1;
  float seconds = std::strtof(p, &end);
  if (end == p || *end != '\0') throw bad("missing length");
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(frequency >= 20 && frequency <= 20000)) throw bad("frequency must be 20 to 20000 Hz");
  if (!(seconds > 0 && seconds <= 60)) throw bad("length must be above 0 and at most 60 s");
  auto clip = std::make_shared<AudioClip>(name, toneLength(seconds));
  clip->tone_ = {frequency, seconds, 0.5f};
  return clip;
}

namespace {
// Clips named in scenes: "tone:..." names are generated, anything else is audio/NAME.wav in the
// content folder (NAME may carry its own extension).
std::shared_ptr<Asset> loadClip(Assets& assets, const std::string& name) {
  if (AudioClip::IsToneName(name)) return AudioClip::FromToneName(name);
  // Any dot counts as an extension: "step" becomes "step.wav", but "step.v2" is looked up
  // unchanged.
  std::string file = name.find('.') == std::string::npos ? name + ".wav" : name;
  std::string path = assets.contentDir() + "/audio/" + file;
  if (!std::filesystem::exists(path))
    throw std::runtime_error("AudioClip '" + name + "': no sound file " + path);
  return AudioClip::FromWav(path, name);
}
}  // namespace

ENGINE_REGISTER_ASSET_LOADER(AudioClip, loadClip)

}  // namespace engine

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/math/Math.h"

namespace engine {

AudioClip::AudioClip(std::string name, PcmData pcm)
    : Asset(std::move(name)), pcm_(std::make_shared<const PcmData>(std::move(pcm))), length_(pcm_->seconds()) {}

AudioClip::AudioClip(std::string name, float lengthSeconds) : Asset(std::move(name)), length_(lengthSeconds) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& path, const std::string& name) {
  return std::make_shared<AudioClip>(name, WavFile::load(path));
}

std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, float amplitude) {
  PcmData pcm;
  pcm.frequency = 44100;
  pcm.channels = 1;
  int frames = static_cast<int>(std::lround(seconds * pcm.frequency));
  int fade = std::min(frames / 4, pcm.frequency / 200);  // 5 ms
  pcm.samples.resize(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    float envelope = 1.0f;
    if (fade > 0 && i < fade) envelope = static_cast<float>(i) / static_cast<float>(fade);
    if (fade > 0 && frames - 1 - i < fade) envelope = static_cast<float>(frames - 1 - i) / static_cast<float>(fade);
    float s = std::sin(2.0f * Mathf::PI * frequency * static_cast<float>(i) / static_cast<float>(pcm.frequency));
    pcm.samples[static_cast<size_t>(i)] = static_cast<int16_t>(s * amplitude * envelope * 32767.0f);
  }
  char name[64];
  std::snprintf(name, sizeof name, "tone:%g:%g", frequency, seconds);
  return std::make_shared<AudioClip>(name, std::move(pcm));
}

bool AudioClip::IsToneName(const std::string& name) { return name.rfind("tone:", 0) == 0; }

std::shared_ptr<AudioClip> AudioClip::FromToneName(const std::string& name) {
  auto bad = [&](const char* why) {
    return std::invalid_argument("audio clip \"" + name + "\": " + why + " (expected tone:FREQUENCY:SECONDS)");
  };
  if (!IsToneName(name)) throw bad("not a tone name");
  const char* p = name.c_str() + 5;
  char* end = nullptr;
  float frequency = std::strtof(p, &end);
  if (end == p || *end != ':') throw bad("missing frequency");
  p = end + 1;
  float seconds = std::strtof(p, &end);
  if (end == p || *end != '\0') throw bad("missing length");
  if (!(frequency >= 20 && frequency <= 20000)) throw bad("frequency must be 20 to 20000 Hz");
  if (!(seconds > 0 && seconds <= 60)) throw bad("length must be above 0 and at most 60 s");
  auto clip = Tone(frequency, seconds);
  return std::make_shared<AudioClip>(name, *clip->pcm());
}

namespace {
// Clips named in scenes: "tone:..." names are generated, anything else is audio/NAME.wav in the
// content folder (NAME may carry its own extension).
std::shared_ptr<Asset> loadClip(Assets& assets, const std::string& name) {
  if (AudioClip::IsToneName(name)) return AudioClip::FromToneName(name);
  std::string file = name.find('.') == std::string::npos ? name + ".wav" : name;
  std::string path = assets.contentDir() + "/audio/" + file;
  if (!std::filesystem::exists(path))
    throw std::runtime_error("AudioClip '" + name + "': no sound file " + path);
  return AudioClip::FromWav(path, name);
}
}  // namespace

ENGINE_REGISTER_ASSET_LOADER(AudioClip, loadClip)

}  // namespace engine

/*
 * Plays clips through one OpenAL device and context. play() turns a clip into a cached buffer,
 * gives it a source of its own and returns an id, by which update(), setPaused() and stop() find
 * that source again. A null context_ is the silent state: play() then returns 0 and the calls that
 * look up a voice find none. A voice stays in voices_, even after its sound has ended, until
 * stop() or close() removes it.
 */
#include "platform/window/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/io/Log.h"

namespace engine {

namespace {

// Whether any sound output could be there. Without one, OpenAL Soft's ALSA back end fills the
// terminal with errors before it gives up, so the device does not even try. A back end named
// in ALSOFT_DRIVERS is always tried.
bool outputMayExist() {
  if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && *drivers) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  // With ec, a missing /dev/snd gives an empty loop instead of an exception. The folder can hold
  // control or timer nodes alone, so only names starting with "pcm" count.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  return false;
}

// OpenAL is right-handed; the game's world is left-handed (Z forward), so Z flips on the way in.
void toAL(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

OpenALAudioDevice::OpenALAudioDevice() { open(); }

OpenALAudioDevice::~OpenALAudioDevice() { close(); }

std::string OpenALAudioDevice::name() const {
  return context_ ? "OpenAL (" + deviceName_ + ")" : "OpenAL (no device, silent)";
}

// Each failed step undoes the ones before it, so device_ and context_ end up both set or both
// null. reset() leaves warnedSilent_ set, so repeated failures log one warning.
void OpenALAudioDevice::open() {
  if (!outputMayExist()) {
    if (!warnedSilent_) Log::warning("Audio: no sound device found; the game runs without sound");
    warnedSilent_ = true;
    return;
  }
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    if (!warnedSilent_) Log::warning("Audio: no audio device could be opened; the game runs without sound");
    warnedSilent_ = true;
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    if (!warnedSilent_) Log::warning("Audio: the audio device has no usable context; the game runs without sound");
    warnedSilent_ = true;
    return;
  }
  const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  deviceName_ = n ? n : "default";
  // Inverse distance, clamped at each source's minimum distance: the usual game roll-off.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // A new context starts at gain 1, so the last volume is put back here; position and orientation
  // wait for the next setListener().
  alListenerf(AL_GAIN, listenerVolume_);
  Log::info("Audio: OpenAL output on \"" + deviceName_ + "\"");
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, deleting either
// needs the current context, and the context must go before its device.
void OpenALAudioDevice::close() {
  if (context_) {
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  voices_.clear();
  buffers_.clear();
  context_ = nullptr;
  if (device_) alcCloseDevice(device_);
  device_ = nullptr;
}

// Drops every voice. Ids handed out earlier then find nothing, and because nextVoice_ keeps
// counting they do not match the voices started next.
void OpenALAudioDevice::reset() {
  bool wasAudible = audible();
  close();
  open();
  Log::info(std::string("Audio: output re-initialised") + (wasAudible || audible() ? " on " + name() : ""));
}

unsigned OpenALAudioDevice::bufferFor(const AudioClip& clip) {
  const auto& pcm = clip.sharedPcm();
  if (!pcm || pcm->samples.empty()) return 0;
  // Clips that share their PCM share one buffer. The key is a bare address, so the weak_ptr tells
  // whether the samples behind it are still the ones uploaded, without keeping them alive.
  auto it = buffers_.find(pcm.get());
  if (it != buffers_.end()) {
    if (!it->second.pcm.expired()) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // the address was reused by a newer clip
    buffers_.erase(it);
  }
  // Stereo stays stereo (played unpositioned by OpenAL); anything else is mixed down to mono.
  std::vector<int16_t> mono;
  const int16_t* data = pcm->samples.data();
  size_t count = pcm->samples.size();
  ALenum format = AL_FORMAT_STEREO16;
  if (pcm->channels != 2) {
    format = AL_FORMAT_MONO16;
    if (pcm->channels > 1) {
      mono.resize(static_cast<size_t>(pcm->frames()));
      for (size_t f = 0; f < mono.size(); ++f) {
        int sum = 0;
        for (int c = 0; c < pcm->channels; ++c) sum += pcm->samples[f * static_cast<size_t>(pcm->channels) + static_cast<size_t>(c)];
        // The mean of the frame's channels: 100, 200, 300 and 400 sum to 1000 and give 250. The
        // sum is an int because it can pass the 16-bit range; the mean cannot.
        mono[f] = static_cast<int16_t>(sum / pcm->channels);
      }
      data = mono.data();
      count = mono.size();
    }
  }
  // OpenAL holds an error until it is read, so an older one is cleared first or this upload would
  // be blamed for it.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples, so mono may go away when this method returns.
  alBufferData(buffer, format, data, static_cast<ALsizei>(count * sizeof(int16_t)), pcm->frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::warning("Audio: cannot load clip \"" + clip.name() + "\" into OpenAL");
    return 0;
  }
  buffers_[pcm.get()] = CachedBuffer{pcm, buffer};
  return buffer;
}

void OpenALAudioDevice::apply(unsigned source, const VoiceSettings& s) {
  alSourcef(source, AL_GAIN, s.volume);
  alSourcef(source, AL_PITCH, s.pitch > 0.01f ? s.pitch : 0.01f);  // OpenAL rejects pitch 0
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // OpenAL has no blend between flat and positioned sound; placing the source part of the way
  // from the listener to its world position gives the same gradual effect.
  Vector3 p = listenerPosition_ + (s.position - listenerPosition_) * s.spatialBlend;
  ALfloat pos[3];
  // With the listener at x = 10, the source at x = 30 and a blend of 0.5, p is at x = 20; a blend
  // of 0 puts it on the listener. setListener() does not work this out again, so after the
  // listener moves, voices with a blend below 1 need an update().
  toAL(p, pos);
  alSourcefv(source, AL_POSITION, pos);
  // At the default roll-off the gain is minDistance / distance: with a minimum of 2 it is a half
  // at 4 and a quarter at 8. Past maxDistance it falls no further.
  alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance > 0.01f ? s.minDistance : 0.01f);
  alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
}

// A voice runs only when neither it nor the listener is paused. A stopped source matches neither
// branch, so lifting a pause does not replay a sound that has ended.
void OpenALAudioDevice::applyRunState(const VoiceState& v) {
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  bool shouldRun = !v.paused && !listenerPaused_;
  if (shouldRun && state == AL_PAUSED) alSourcePlay(v.source);
  else if (!shouldRun && state == AL_PLAYING) alSourcePause(v.source);
}

AudioDevice::Voice OpenALAudioDevice::play(const AudioClip& clip, const VoiceSettings& settings, float offsetSeconds) {
  if (!context_) return 0;
  unsigned buffer = bufferFor(clip);
  if (!buffer) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!warnedSources_) Log::warning("Audio: out of OpenAL sources; some sounds are dropped");
    warnedSources_ = true;
    return 0;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  apply(source, settings);
  if (offsetSeconds > 0) alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
  Voice id = ++nextVoice_;
  // 0 is play()'s answer for failure, so it must not become an id.
  if (id == 0) id = ++nextVoice_;
  voices_[id] = VoiceState{source, false};
  if (listenerPaused_) alSourcePause(source);  // starts paused: a paused listener hears nothing
  else alSourcePlay(source);
  return id;
}

void OpenALAudioDevice::update(Voice voice, const VoiceSettings& settings) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) apply(it->second.source, settings);
}

void OpenALAudioDevice::setPaused(Voice voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = paused;
  applyRunState(it->second);
}

void OpenALAudioDevice::stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void OpenALAudioDevice::setListener(const Vector3& position, const Quaternion& rotation, float volume, bool paused) {
  listenerPosition_ = position;
  listenerVolume_ = volume;
  if (!context_) {
    listenerPaused_ = paused;
    return;
  }
  ALfloat pos[3], orientation[6];
  toAL(position, pos);
  // AL_ORIENTATION takes six floats, the forward vector and then the up vector.
  toAL(rotation * Vec3::forward, orientation);
  toAL(rotation * Vec3::up, orientation + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, volume);
  if (paused != listenerPaused_) {
    // Set before the loop because applyRunState() reads it. Each voice's own paused flag is
    // untouched, so a voice paused by itself stays paused when the listener resumes.
    listenerPaused_ = paused;
    for (auto& [id, v] : voices_) applyRunState(v);
  }
}

bool OpenALAudioDevice::sourcePlaying(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !context_) return false;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenALAudioDevice::listenerGain() const {
  if (!context_) return listenerVolume_;
  ALfloat g = 0;
  alGetListenerf(AL_GAIN, &g);
  return g;
}

}  // namespace engine

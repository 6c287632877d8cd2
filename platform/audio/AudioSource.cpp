/*
 * Keeps the playback state of one main sound and any number of overlapping one-shots, and mirrors
 * it to the audio device. Play() and PlayOneShot() fill a Playback and start a voice; advance()
 * moves positions by the clock and ends what has run out; refresh() sends current settings to the
 * voices. Whether a sound is playing is decided by this state and not by the device, so a voice of
 * 0 is still timed to its end. revive() starts new voices from the same state.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource)

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("priority", &AudioSource::priority)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}

void AudioSource::OnEnable() {
  AudioSystem::get().addSource(this);
  // Happens at every enabling, not just the first, since OnDisable() stopped the sound.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* sys = AudioSystem::find()) sys->removeSource(this);
}

void AudioSource::OnDestroy() {
  // Harmless after OnDisable(): ending an idle playback changes nothing.
  Stop();
  if (AudioSystem* sys = AudioSystem::find()) sys->removeSource(this);
}

VoiceSettings AudioSource::settings(const Playback& p) const {
  VoiceSettings s;
  // Only the source's own volume is clamped, so 0.8 with a scale of 0.5 gives 0.4. Muting silences
  // the voice while its time runs on.
  s.volume = mute ? 0.0f : Mathf::Clamp01(volume) * p.volumeScale;
  s.pitch = std::fabs(pitch);
  // Compares addresses: only the main playback can loop, so a one-shot on a looping source still
  // ends.
  s.loop = loop && &p == &main_;
  s.spatialBlend = Mathf::Clamp01(spatialBlend);
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.position = transform()->position();
  s.priority = priority;
  return s;
}

// The clip must be set and the position is where the sound starts. Under a paused listener the
// voice is started and held at once, ready to go on later.
void AudioSource::startPlayback(Playback& p) {
  p.active = true;
  p.paused = false;
  // Time runs from this frame's moment: a sound started during frame N has played one
  // frame's worth by frame N + 1.
  p.clock = Time::unscaledTime();
  AudioSystem& sys = AudioSystem::get();
  p.voice = sys.device().play(*p.clip, settings(p), p.position);
  if (sys.listenerPaused() && p.voice) sys.device().setPaused(p.voice, true);
}

void AudioSource::endPlayback(Playback& p) {
  if (p.voice)
    if (AudioSystem* sys = AudioSystem::find()) sys->device().stop(p.voice);
  p.voice = 0;
  p.active = false;
  p.paused = false;
  // The next Play() starts from this position, so it must return to the beginning.
  p.position = 0;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source (" + gameObject()->name() + ")");
    return;
  }
  // Comes before the clip test, so Play() with no clip still stops the old sound. One-shots carry
  // on.
  endPlayback(main_);
  if (!clip) return;
  // A separate hold on the clip: changing the field during playback does not affect the sound
  // being timed.
  main_.clip = clip;
  main_.volumeScale = 1;
  startPlayback(main_);
}

void AudioSource::Stop() {
  endPlayback(main_);
  for (Playback& p : oneShots_) endPlayback(p);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!main_.active || main_.paused) return;
  main_.paused = true;
  if (main_.voice) AudioSystem::get().device().setPaused(main_.voice, true);
}

void AudioSource::UnPause() {
  if (!main_.active || !main_.paused) return;
  main_.paused = false;
  // The source's own pause is lifted, but the voice stays held while the listener is paused.
  if (main_.voice) AudioSystem::get().device().setPaused(main_.voice, AudioSystem::get().listenerPaused());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::warning("PlayOneShot on " + gameObject()->name() + " was called with no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source (" + gameObject()->name() + ")");
    return;
  }
  Playback p;
  p.clip = oneShot;
  p.volumeScale = std::max(0.0f, volumeScale);
  // Stored first, then started in place, so the voice id lands in the element that is kept.
  oneShots_.push_back(p);
  startPlayback(oneShots_.back());
}

bool AudioSource::isPlaying() const {
  if (main_.active && !main_.paused) return true;
  // One-shots count even while the main sound is paused, because Pause() does not touch them.
  return !oneShots_.empty();
}

void AudioSource::advance(double now, bool listenerPaused) {
  float speed = std::fabs(pitch);
  auto step = [&](Playback& p, bool looping) {
    float elapsed = static_cast<float>(now - p.clock);
    // Moved on even while paused, so that the paused time is not added in one jump on resuming.
    p.clock = now;
    if (!p.active || p.paused || listenerPaused) return true;
    float length = p.clip ? p.clip->length() : 0.0f;
    p.position += elapsed * speed;
    if (p.position < length) return true;
    // Wrapping keeps the overshoot: at 1.9 s of a 2 s clip, a 0.3 s step gives 2.2 and leaves 0.2.
    // A clip of zero length ends instead, as fmod by zero has no usable result.
    if (looping && length > 0) {
      p.position = std::fmod(p.position, length);
      return true;
    }
    return false;  // played to its end
  };
  if (!step(main_, loop)) endPlayback(main_);
  for (Playback& p : oneShots_)
    if (!step(p, false)) endPlayback(p);
  // Erased only after the loop, which holds references into the vector.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Playback& p) { return !p.active; }),
                  oneShots_.end());
}

// Settings are worked out afresh, so changes to volume, pitch or the object's position reach
// sounds already playing.
void AudioSource::refresh() {
  AudioDevice& d = AudioSystem::get().device();
  if (main_.voice) d.update(main_.voice, settings(main_));
  for (Playback& p : oneShots_)
    if (p.voice) d.update(p.voice, settings(p));
}

void AudioSource::revive() {
  AudioSystem& sys = AudioSystem::get();
  auto again = [&](Playback& p) {
    if (!p.active) return;
    // The old voice id is overwritten without being stopped, so this is for use after the device
    // has dropped its voices. Paused playbacks are started too and then held, so UnPause() has a
    // voice to release.
    p.voice = sys.device().play(*p.clip, settings(p), p.position);
    if (p.voice && (p.paused || sys.listenerPaused())) sys.device().setPaused(p.voice, true);
  };
  again(main_);
  for (Playback& p : oneShots_) again(p);
}

}  // namespace engine

/*
 * Keeps the registered sources and listeners and drives one output device, which is never null.
 * Each audio phase sends the listener first, then advances and refreshes every live source, then
 * ends the device's frame. Voice numbers mean something only to the device that gave them, so
 * swapping or re-opening the device zeroes them before the sources revive from their own
 * positions.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::find() { return Engine::runningSystem<AudioSystem>(); }

AudioSystem& AudioSystem::get() {
  return Engine::current().ensureSystem<AudioSystem>();
}

// The voices are forgotten before the old device goes, so no source can use an old number on the
// new one. The listener is sent before the sources revive, so their voices start under the current
// volume and pause.
void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
  const std::vector<AudioSource*> sources = sources_.live();
  for (AudioSource* src : sources) forgetVoices(*src);
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  pushListener();
  for (AudioSource* src : sources) src->revive();
}

void AudioSystem::forgetVoices(AudioSource& source) {
  source.main_.voice = 0;
  for (auto& p : source.oneShots_) p.voice = 0;
}

// Out-of-range values are clamped, so 1.5 becomes 1. The device hears of it at the next
// pushListener.
void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::reinitialise() {
  // The device forgets its voices when it re-opens; the sources still know what they were
  // playing and where, so they start again from there.
  device_->reset();
  for (AudioSource* src : sources_.live()) {
    forgetVoices(*src);
    src->revive();
  }
  ++reinitialiseCount_;
  pushListener();
}

void AudioSystem::addSource(AudioSource* source) { sources_.add(source); }

void AudioSystem::removeSource(AudioSource* source) { sources_.remove(source); }

void AudioSystem::addListener(AudioListener* listener) {
  listeners_.add(listener);
  if (listeners_.size() > 1 && !warnedListeners_) {
    Log::warning("There are 2 audio listeners in the scene; the first one enabled is used");
    warnedListeners_ = true;
  }
}

void AudioSystem::removeListener(AudioListener* listener) { listeners_.remove(listener); }

// With no live listener the device gets the origin and no rotation, but volume and pause still
// apply.
void AudioSystem::pushListener() {
  Vector3 position(0);
  Quaternion rotation = Identity();
  const std::vector<AudioListener*> listeners = listeners_.live();
  if (!listeners.empty()) {
    position = listeners.front()->transform()->position();
    rotation = listeners.front()->transform()->rotation();
  }
  device_->setListener(position, rotation, listenerVolume_, listenerPaused_);
}

void AudioSystem::audio() {
  double now = Engine::current().time().unscaledTime;
  pushListener();
  // No user code runs below, so the list cannot change while it is walked.
  for (AudioSource* src : sources_.live()) {
    // Advancing first ends finished sounds, so refresh sends the state as of this frame.
    src->advance(now, listenerPaused_);
    src->refresh();
  }
  device_->endFrame();
}

}  // namespace engine

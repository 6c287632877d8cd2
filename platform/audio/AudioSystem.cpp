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

AudioSystem* AudioSystem::find() {
  if (!Engine::exists()) return nullptr;
  return Engine::current().system<AudioSystem>();
}

AudioSystem& AudioSystem::get() {
  return Engine::current().ensureSystem<AudioSystem>();
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
  for (auto& s : sources_)
    if (AudioSource* src = s.get()) {
      src->main_.voice = 0;
      for (auto& p : src->oneShots_) p.voice = 0;
    }
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  pushListener();
  for (auto& s : sources_)
    if (AudioSource* src = s.get()) src->revive();
}

void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::reinitialise() {
  // The device forgets its voices when it re-opens; the sources still know what they were
  // playing and where, so they start again from there.
  device_->reset();
  for (auto& s : sources_)
    if (AudioSource* src = s.get()) {
      src->main_.voice = 0;
      for (auto& p : src->oneShots_) p.voice = 0;
      src->revive();
    }
  ++reinitialiseCount_;
  pushListener();
}

void AudioSystem::addSource(AudioSource* source) {
  for (auto& s : sources_)
    if (s.get() == source) return;
  sources_.emplace_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [source](const Ref<AudioSource>& r) {
                   return !r.get() || r.get() == source;
                 }),
                 sources_.end());
}

void AudioSystem::addListener(AudioListener* listener) {
  listeners_.emplace_back(listener);
  if (listeners_.size() > 1 && !warnedListeners_) {
    Log::warning("There are 2 audio listeners in the scene; the first one enabled is used");
    warnedListeners_ = true;
  }
}

void AudioSystem::removeListener(AudioListener* listener) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [listener](const Ref<AudioListener>& r) {
                     return !r.get() || r.get() == listener;
                   }),
                   listeners_.end());
}

void AudioSystem::pushListener() {
  Vector3 position(0);
  Quaternion rotation = Identity();
  for (auto& l : listeners_)
    if (AudioListener* listener = l.get()) {
      position = listener->transform()->position();
      rotation = listener->transform()->rotation();
      break;
    }
  device_->setListener(position, rotation, listenerVolume_, listenerPaused_);
}

void AudioSystem::audio() {
  double now = Engine::current().time().unscaledTime;
  pushListener();
  // No user code runs below, so the list cannot change while it is walked.
  for (auto& s : sources_) {
    AudioSource* src = s.get();
    if (!src) continue;
    src->advance(now, listenerPaused_);
    src->refresh();
  }
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return !r.get(); }),
                 sources_.end());
  device_->endFrame();
}

}  // namespace engine

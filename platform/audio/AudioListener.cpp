/*
 * Forwards the static volume and pause calls to AudioSystem, which holds that state for all
 * listeners, and registers each listener there while it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener)

float AudioListener::volume() { return AudioSystem::get().listenerVolume(); }
void AudioListener::setVolume(float volume) { AudioSystem::get().setListenerVolume(volume); }
bool AudioListener::pause() { return AudioSystem::get().listenerPaused(); }
void AudioListener::setPause(bool paused) { AudioSystem::get().setListenerPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::get().addListener(this); }
void AudioListener::OnDisable() {
  // find() may return null, and then there is nothing to be removed from.
  if (AudioSystem* sys = AudioSystem::find()) sys->removeListener(this);
}

}  // namespace engine

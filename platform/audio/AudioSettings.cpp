/*
 * Reports the default configuration and re-opens the output through AudioSystem, ignoring the
 * configuration passed in.
 */
#include "platform/audio/AudioSettings.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

AudioConfiguration AudioSettings::GetConfiguration() { return AudioConfiguration{}; }

bool AudioSettings::Reset(const AudioConfiguration& /*config*/) {
  AudioSystem& sys = AudioSystem::get();
  sys.reinitialise();
  return sys.device().audible();
}

}  // namespace engine

#pragma once
// The engine's sound system: the registry of enabled audio sources, the listener's volume and
// pause, and the output device. Each frame (the audio phase, last in the frame) it advances every
// source's playback clock by the frame's real time and hands the result to the device.
// A run without a window gets a silent NullAudioDevice.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  /// A null device is replaced by NullAudioDevice.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
  ~AudioSystem() override;

  /// The audio system of the running engine; added with a silent device on first use.
  static AudioSystem& get();
  /// The audio system of the running engine, or null when there is none (or no engine).
  static AudioSystem* find();

  AudioDevice& device() { return *device_; }
  /// Swaps the output device; sources that are playing continue on the new one.
  void setDevice(std::unique_ptr<AudioDevice> device);

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);
  bool listenerPaused() const { return listenerPaused_; }
  void setListenerPaused(bool paused) { listenerPaused_ = paused; }

  /// Re-opens the output; playing sounds go on from where they were.
  void reinitialise();
  /// How many times the output was re-initialised (for tests and the log).
  int reinitialiseCount() const { return reinitialiseCount_; }

  void audio() override;

  // Used by the components.
  void addSource(AudioSource* source);
  void removeSource(AudioSource* source);
  void addListener(AudioListener* listener);
  void removeListener(AudioListener* listener);

 private:
  void pushListener();
  /// The device is new or re-opened: the source's voices are gone, its playback state is not.
  static void forgetVoices(AudioSource& source);

  std::unique_ptr<AudioDevice> device_;
  ComponentRegistry<AudioSource> sources_;
  ComponentRegistry<AudioListener> listeners_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  int reinitialiseCount_ = 0;
  bool warnedListeners_ = false;
};

}  // namespace engine

#pragma once
// A sound emitter on a scene object. The source keeps its own playback clock, which runs in real
// time (sound is not slowed by the time scale) at the source's pitch and stands still while the
// source or the audio listener is paused; a non-looping sound ends when its clip's length has
// played. The clock lives here, not in the device, so headless runs behave like windowed ones.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;
template <class T> class TypeBuilder;

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;        // 0..1
  float pitch = 1;         // playback speed; negative values play at their magnitude
  bool loop = false;
  float spatialBlend = 0;  // 0 flat (2D) .. 1 positioned (3D)
  float minDistance = 1;   // metres within which a 3D sound is not attenuated
  float maxDistance = 500;
  int priority = 128;      // 0 most important .. 256 least
  bool playOnAwake = true; // play whenever the source becomes enabled and active
  bool mute = false;

  /// Plays `clip` from its start (a playing sound restarts). Nothing happens without a clip or
  /// while the source is disabled or its object inactive (a warning says so).
  void Play();
  /// Stops the main sound and every one-shot.
  void Stop();
  /// Pauses the main sound; UnPause continues it from where it was.
  void Pause();
  void UnPause();
  /// Plays `oneShot` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  /// True while the main sound or a one-shot plays (a paused sound does not count).
  bool isPlaying() const;
  /// Seconds into the main clip.
  float time() const { return main_.position; }

  static void reflect(TypeBuilder<AudioSource>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct Playback {
    std::shared_ptr<AudioClip> clip;
    float position = 0;      // seconds into the clip
    float volumeScale = 1;
    bool active = false;
    bool paused = false;
    double clock = 0;        // real time up to which `position` is accounted for
    AudioDevice::Voice voice = 0;
  };
  VoiceSettings settings(const Playback& p) const;
  void startPlayback(Playback& p);
  void endPlayback(Playback& p);
  /// Brings the playback clocks up to the real time `now` and ends finished sounds (called
  /// by AudioSystem in the audio phase).
  void advance(double now, bool listenerPaused);
  /// Sends the current settings to the device.
  void refresh();
  /// The device was re-opened: start voices again at their positions.
  void revive();

  Playback main_;
  std::vector<Playback> oneShots_;
};

}  // namespace engine

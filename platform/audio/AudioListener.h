#pragma once
// The ears of the scene, usually on the main camera: positioned sounds are heard from its
// transform. The static members are the global listener state that menus and levels change:
// the master volume and the pause of all sound.
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener, Component)
 public:
  /// Master volume, 0..1 (values outside are clamped). 1 at start.
  static float volume();
  static void setVolume(float volume);
  /// While paused every source stands still and is silent; isPlaying stays as it was.
  static bool pause();
  static void setPause(bool paused);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

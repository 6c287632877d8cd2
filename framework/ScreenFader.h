#pragma once
// A full-screen overlay image that fades the screen to its colour and back. The image's red,
// green and blue are scene data; only its alpha is animated, on real time, so fades run while
// the game is paused or slowed. The image is switched off except while a fade runs or the
// screen is held covered. The first fader registers itself and keeps its canvas (the parent
// object) across scene loads; a later one is neither registered nor destroyed.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
}

class ScreenFader : public engine::Component {
  ENGINE_COMPONENT(ScreenFader, engine::Component)
 public:
  /// The fader registered first, or null when none is (or it was destroyed).
  static ScreenFader* Instance() { return instance_.alive() ? instance_.get() : nullptr; }

  engine::Ref<engine::Image> _image;  // the overlay, taken from this object at creation

  void Awake() override;

  /// Switches the image on at alpha `from` and fades it to `to` over `duration` real seconds;
  /// then switches it off when `disableFaderOnEnd`, and runs `onEnd`.
  engine::Tween DoFade(float from, float to, float duration, std::function<void()> onEnd = {},
                       bool disableFaderOnEnd = false);
  /// 0 to 1: covers the screen.
  engine::Tween FadeIn(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
  /// 1 to 0: uncovers it. By default the image is then switched off, so that the invisible
  /// overlay does not keep catching presses.
  engine::Tween FadeOut(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = true);
  /// Covers in duration / 2, waits inBwDelay + duration / 2 of game time (this wait follows the
  /// time scale), runs `inBwAction`, then uncovers in duration / 2 and runs `onEnd`. A routine on
  /// the fader: it ends if the fader is destroyed or deactivated.
  engine::RoutineHandle FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction = {},
                                  std::function<void()> onEnd = {});

 private:
  engine::Routine FadeInOutRoutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                                   std::function<void()> onEnd);
  engine::Image* image();

  static inline engine::Ref<ScreenFader> instance_;
};

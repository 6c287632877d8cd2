#pragma once
// A short entrance for a piece of UI: each time its object is enabled, the object and everything
// under it fade from fadeFrom to fadeTo, slide from slideFrom (canvas units) to their place and
// grow from scaleFrom to full size, over `duration` seconds of real time (so it also runs while
// the game is paused), easing out. It changes only how the UI is laid out and drawn, never the
// scene's own values, and does not hold input back: a control can be pressed and focused while
// it moves. A full-screen image that fades from 1 to 0 makes a curtain lifting off a new screen.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class UITransition : public Component {
  ENGINE_COMPONENT(UITransition, Component)
 public:
  float duration = 0.25f;      // seconds of real time
  float delay = 0;             // seconds of real time before it starts moving
  float fadeFrom = 0;          // alpha at the start, 0..1
  float fadeTo = 1;            // alpha at the end
  Vector2 slideFrom{0, 0};     // canvas units away from its place at the start
  float scaleFrom = 1;         // size at the start, 1: full size

  /// 0 when just enabled, 1 once done (eased).
  float progress() const;
  bool finished() const { return elapsed_ >= delay + duration; }
  /// What the layout applies now: an alpha factor, an offset in canvas units, a scale.
  float alpha() const;
  Vector2 offset() const;
  float scale() const;
  /// Starts again from the beginning.
  void Restart() { elapsed_ = 0; }

  void Update() override;
  static void reflect(TypeBuilder<UITransition>& t);

 protected:
  void OnEnable() override { elapsed_ = 0; }

 private:
  float elapsed_ = 0;
};

}  // namespace engine

#pragma once
// An on-screen stick for mouse and touch players (the walking controls): a finger, or the mouse
// with its button down, that presses inside the stick's rectangle owns the stick until it
// lifts, and its offset from the centre, as a fraction of the stick's half width, becomes the
// on-screen stick value (x right, y up; at most 1 long). The knob, when given, follows it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class TypeBuilder;
class RectTransform;

class TouchStick : public Component {
  ENGINE_COMPONENT(TouchStick, Component)
 public:
  Ref<RectTransform> knob;  // optional: moved to show the stick's value

  void Update() override;
  void OnDisable() override;

  /// True while a finger or the mouse holds the stick.
  bool held() const { return held_; }

  static void reflect(TypeBuilder<TouchStick>& t);

 private:
  void release();
  bool held_ = false;
  int finger_ = 0;
};

}  // namespace engine

#pragma once
// Makes a UI button an on-screen driving control: the control is held while the button is
// pressed (by a finger or the mouse) and let go when the press ends, slides off the button, or
// the button goes away. A tap too short for any frame to see it pressed still gives the control
// one frame down. onPress and onRelease run the scene-wired calls of a hold: when the button
// takes its control and when it lets it go (a tap too short to be seen pressed runs neither).
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/input/TouchControls.h"

namespace engine {

template <class T> class TypeBuilder;

class TouchControlButton : public Component {
  ENGINE_COMPONENT(TouchControlButton, Component)
 public:
  TouchControl control = TouchControl::Accelerate;
  CallList onPress;    // run when a hold starts
  CallList onRelease;  // run when it ends, the button going away included

  static void reflect(TypeBuilder<TouchControlButton>& t);

  /// True while this button holds its control.
  bool holding() const { return holding_; }
  /// Presses or releases the control as the button's state changed. Called by Input at the
  /// start of each frame.
  void poll(TouchControls& controls);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int holder() const;
  bool holding_ = false;
  TouchControl heldControl_ = TouchControl::Accelerate;  // the control pressed, should `control` change
};

}  // namespace engine

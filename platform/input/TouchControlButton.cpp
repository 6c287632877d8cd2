/*
 * Ties a UI button to an on-screen control. While enabled, the component is registered with Input;
 * poll compares the button's pressed state with holding_ and presses or releases the control, and
 * the click listener covers taps that poll did not see. heldControl_ remembers what was pressed,
 * so that the release matches it.
 */
#include "platform/input/TouchControlButton.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchControlButton)

void TouchControlButton::reflect(TypeBuilder<TouchControlButton>& t) {
  t.field("control", &TouchControlButton::control)
      .field("onPress", &TouchControlButton::onPress)
      .field("onRelease", &TouchControlButton::onRelease);
}

int TouchControlButton::holder() const { return TouchControls::kCallerHolders + static_cast<int>(id().index); }

void TouchControlButton::OnEnable() {
  Button* button = GetComponent<Button>();
  if (!button) {
    Log::warning("TouchControlButton on '" + gameObject()->name() + "' has no Button on its object; it does nothing");
    return;
  }
  Input::get().addButton(this);
  // A press and release inside one UI phase never shows as pressed to the poll; its click does.
  button->onClick.AddListener(
      [this] {
        if (!holding_) Input::controls().tap(control, holder());
      },
      this);
}

void TouchControlButton::OnDisable() {
  if (Button* button = GetComponent<Button>()) button->onClick.RemoveListener(this);
  // find, unlike get, does not create an input system just to unregister from it.
  if (Input* input = Input::find()) {
    if (holding_) input->controls().release(heldControl_, holder());
    input->removeButton(this);
  }
  const bool wasHolding = holding_;
  // Cleared before onRelease runs, so its calls already see holding() as false.
  holding_ = false;
  if (wasHolding) onRelease.Invoke();
}

void TouchControlButton::poll(TouchControls& controls) {
  Button* button = GetComponent<Button>();
  bool pressed = button && button->pressed() && isActiveAndEnabled();
  // If control changes in mid-press, the old one is released here and the new one pressed below in
  // the same call, running onRelease and then onPress.
  if (holding_ && (!pressed || heldControl_ != control)) {
    controls.release(heldControl_, holder());
    holding_ = false;
    onRelease.Invoke();
  }
  if (pressed && !holding_) {
    heldControl_ = control;
    controls.press(control, holder());
    holding_ = true;
    onPress.Invoke();
  }
}

}  // namespace engine

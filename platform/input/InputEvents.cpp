/*
 * Turns each device report into an InputEvent and appends it to the queue of the engine's Input,
 * so no input state changes during the call itself. Everything goes through push, which keeps one
 * shared order across keyboard, mouse, touch, pad and window events. The functions hold no state
 * of their own and pass finger ids, pad ids and values on as given.
 */
#include "platform/input/InputEvents.h"

#include "platform/input/Input.h"

namespace engine {

namespace {
// Input::get() adds the input system on first use, so a report that arrives before any other code
// has asked for input is still queued.
void push(const InputEvent& e) { Input::get().queue(e); }
}  // namespace

void InputEvents::keyDown(KeyCode key) { push(InputEvent::keyDown(key)); }
void InputEvents::keyUp(KeyCode key) { push(InputEvent::keyUp(key)); }
void InputEvents::mouseButton(int button, bool down, Vector2 position) {
  push(down ? InputEvent::mouseDown(button, position) : InputEvent::mouseUp(button, position));
}
void InputEvents::mouseMove(Vector2 position) { push(InputEvent::mouseMove(position)); }
void InputEvents::touchBegin(int finger, Vector2 position) { push(InputEvent::touchBegin(finger, position)); }
void InputEvents::touchMove(int finger, Vector2 position) { push(InputEvent::touchMove(finger, position)); }
void InputEvents::touchEnd(int finger, Vector2 position) { push(InputEvent::touchEnd(finger, position)); }
void InputEvents::touchCancel(int finger) { push(InputEvent::touchCancel(finger)); }
void InputEvents::gamepadConnected(int pad, const std::string& name) { push(InputEvent::gamepadConnected(pad, name)); }
void InputEvents::gamepadDisconnected(int pad) { push(InputEvent::gamepadDisconnected(pad)); }
void InputEvents::gamepadButton(int pad, GamepadButton button, bool down) {
  push(InputEvent::gamepadButton(pad, button, down));
}
void InputEvents::gamepadAxis(int pad, GamepadAxis axis, float value) { push(InputEvent::gamepadAxis(pad, axis, value)); }
void InputEvents::gamepadSensor(int pad, GamepadSensor sensor, Vector3 reading) {
  push(InputEvent::gamepadSensor(pad, sensor, reading));
}
void InputEvents::focusLost() { push(InputEvent::focusLost()); }
void InputEvents::focusGained() { push(InputEvent::focusGained()); }
void InputEvents::quit() { push(InputEvent::quit()); }

}  // namespace engine

/*
 * Drains SDL's event queue and turns it into InputEvents calls. pump() gives each event to
 * handle(), which passes it on by type; requests for the caller (quit, resize, full screen,
 * screenshot) come back as flags in the Result. Mouse and finger positions are converted to
 * drawable pixels on the way. pads_ owns the open controllers, keyed by the instance id that
 * InputEvents also gets as the pad's number.
 */
#include "platform/window/SdlEventPump.h"

#include <algorithm>

#include "platform/input/InputEvents.h"
#include "platform/io/Log.h"
#include "platform/window/SdlKeyMap.h"

namespace engine {

// Closing a controller needs SDL's controller subsystem, so the pump must be destroyed before SDL
// shuts down.
SdlEventPump::~SdlEventPump() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Drawable pixels per window unit, which differ on high-density screens: a window 800 wide with a
// drawable of 1600 gives 2. A width of 0 gives 1 instead of a division by zero.
float SdlEventPump::scaleX() const {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

float SdlEventPump::scaleY() const {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
}

SdlEventPump::Result SdlEventPump::pump() {
  // The handlers only ever set flags, so several resizes in one call are reported as one.
  Result result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, result);
  return result;
}

namespace {

using Result = SdlEventPump::Result;

// The events that need nothing of the pump's own state.
void quit(Result& result) {
  result.quit = true;
  InputEvents::quit();
}

void windowEvent(const SDL_WindowEvent& e, Result& result) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: InputEvents::focusLost(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: InputEvents::focusGained(); break;
    // SDL sends this for size changes made by the program too, unlike SDL_WINDOWEVENT_RESIZED.
    case SDL_WINDOWEVENT_SIZE_CHANGED: result.resized = true; break;
    // Closing the last window normally brings SDL_QUIT as well, so InputEvents::quit() can be
    // called twice for one close.
    case SDL_WINDOWEVENT_CLOSE: quit(result); break;
    default: break;
  }
}

void keyEvent(const SDL_KeyboardEvent& e, Result& result) {
  // A held key sends repeated downs; letting them through would flip full screen again and again
  // while F11 is held.
  if (e.repeat) return;
  bool down = e.type == SDL_KEYDOWN;
  if (down && e.keysym.sym == SDLK_F11) result.toggleFullscreen = true;
  if (down && e.keysym.sym == SDLK_F12) result.takeScreenshot = true;
  KeyCode key = keyFromSdl(e.keysym.sym);
  if (key == KeyCode::None) return;
  if (down) InputEvents::keyDown(key);
  else InputEvents::keyUp(key);
}

void padButton(const SDL_ControllerButtonEvent& e) {
  // SDL's number is cast as it stands, so GamepadButton must keep SDL's order; buttons past its
  // end are dropped.
  if (e.button >= kGamepadButtonCount) return;
  InputEvents::gamepadButton(static_cast<int>(e.which), static_cast<GamepadButton>(e.button), e.type == SDL_CONTROLLERBUTTONDOWN);
}

void padAxis(const SDL_ControllerAxisEvent& e) {
  if (e.axis >= kGamepadAxisCount) return;
  // SDL's range is -32768 to 32767, so full left divides to slightly below -1 and needs the clamp.
  float v = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
  InputEvents::gamepadAxis(static_cast<int>(e.which), static_cast<GamepadAxis>(e.axis), v);
}

void padSensor(const SDL_ControllerSensorEvent& e) {
  Vector3 reading(e.data[0], e.data[1], e.data[2]);
  if (e.sensor == SDL_SENSOR_ACCEL) InputEvents::gamepadSensor(static_cast<int>(e.which), GamepadSensor::Accelerometer, reading);
  else if (e.sensor == SDL_SENSOR_GYRO) InputEvents::gamepadSensor(static_cast<int>(e.which), GamepadSensor::Gyroscope, reading);
}

}  // namespace

void SdlEventPump::handle(const SDL_Event& e, Result& result) {
  switch (e.type) {
    case SDL_QUIT: quit(result); break;
    case SDL_WINDOWEVENT: windowEvent(e.window, result); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyEvent(e.key, result); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
    case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(e.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice); break;
    case SDL_CONTROLLERDEVICEREMOVED: padRemoved(e.cdevice); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: padButton(e.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis); break;
    case SDL_CONTROLLERSENSORUPDATE: padSensor(e.csensor); break;
    default: break;
  }
}

void SdlEventPump::mouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;  // made up from a finger, which comes on its own
  // SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Other
  // buttons are ignored.
  int button = e.button == SDL_BUTTON_LEFT ? 0 : e.button == SDL_BUTTON_RIGHT ? 1 : e.button == SDL_BUTTON_MIDDLE ? 2 : -1;
  if (button < 0) return;
  Vector2 p(static_cast<float>(e.x) * scaleX(), static_cast<float>(e.y) * scaleY());
  InputEvents::mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, p);
}

void SdlEventPump::mouseMotion(const SDL_MouseMotionEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  InputEvents::mouseMove(Vector2(static_cast<float>(e.x) * scaleX(), static_cast<float>(e.y) * scaleY()));
}

void SdlEventPump::finger(const SDL_TouchFingerEvent& e) {
  if (e.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Finger positions come as fractions of the window, so they take the drawable size itself and
  // not scaleX(): 0.5 of 1600 is 800.
  Vector2 p(e.x * static_cast<float>(dw), e.y * static_cast<float>(dh));
  // SDL's finger ids have 64 bits. Keeping the low 31 gives a non-negative int that stays the same
  // from touchBegin() to touchEnd().
  int finger = static_cast<int>(e.fingerId & 0x7FFFFFFF);
  if (e.type == SDL_FINGERDOWN) InputEvents::touchBegin(finger, p);
  else if (e.type == SDL_FINGERMOTION) InputEvents::touchMove(finger, p);
  else InputEvents::touchEnd(finger, p);
}

void SdlEventPump::padAdded(const SDL_ControllerDeviceEvent& e) {
  SDL_GameController* pad = SDL_GameControllerOpen(e.which);
  if (!pad) {
    Log::warning(std::string("Gamepad: cannot open a new controller: ") + SDL_GetError());
    return;
  }
  // In an added event, which is a device index; in the later events it is the instance id, so that
  // id is the key.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {  // already open (reported at start-up and again)
    // SDL counts the opens of a controller, so this gives back only the extra one and the entry in
    // pads_ stays open.
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  // Controller sensors are off until enabled, and send no updates before that.
  if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
  const char* name = SDL_GameControllerName(pad);
  InputEvents::gamepadConnected(static_cast<int>(id), name ? name : "Gamepad");
  Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlEventPump::padRemoved(const SDL_ControllerDeviceEvent& e) {
  auto it = pads_.find(e.which);
  // A controller that never opened was not announced, so its removal is not reported either.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  InputEvents::gamepadDisconnected(static_cast<int>(e.which));
  Log::info("Gamepad disconnected");
}

}  // namespace engine

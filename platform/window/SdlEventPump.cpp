#include "platform/window/SdlEventPump.h"

#include <algorithm>

#include "platform/input/InputEvents.h"
#include "platform/io/Log.h"
#include "platform/window/SdlKeyMap.h"

namespace engine {

SdlEventPump::~SdlEventPump() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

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
  Result result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, result);
  return result;
}

void SdlEventPump::handle(const SDL_Event& e, Result& result) {
  switch (e.type) {
    case SDL_QUIT:
      result.quit = true;
      InputEvents::quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: InputEvents::focusLost(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: InputEvents::focusGained(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: result.resized = true; break;
        case SDL_WINDOWEVENT_CLOSE:
          result.quit = true;
          InputEvents::quit();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.sym == SDLK_F11) result.toggleFullscreen = true;
      if (down && e.key.keysym.sym == SDLK_F12) result.takeScreenshot = true;
      KeyCode key = keyFromSdl(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (down) InputEvents::keyDown(key);
      else InputEvents::keyUp(key);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // made up from a finger, which comes on its own
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) break;
      Vector2 p(static_cast<float>(e.button.x) * scaleX(), static_cast<float>(e.button.y) * scaleY());
      InputEvents::mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, p);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      InputEvents::mouseMove(Vector2(static_cast<float>(e.motion.x) * scaleX(), static_cast<float>(e.motion.y) * scaleY()));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
      int dw = 0, dh = 0;
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
      Vector2 p(e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
      int finger = static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF);
      if (e.type == SDL_FINGERDOWN) InputEvents::touchBegin(finger, p);
      else if (e.type == SDL_FINGERMOTION) InputEvents::touchMove(finger, p);
      else InputEvents::touchEnd(finger, p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        Log::warning(std::string("Gamepad: cannot open a new controller: ") + SDL_GetError());
        break;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {  // already open (reported at start-up and again)
        SDL_GameControllerClose(pad);
        break;
      }
      pads_[id] = pad;
      if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
      const char* name = SDL_GameControllerName(pad);
      InputEvents::gamepadConnected(static_cast<int>(id), name ? name : "Gamepad");
      Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) break;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      InputEvents::gamepadDisconnected(static_cast<int>(e.cdevice.which));
      Log::info("Gamepad disconnected");
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button < kGamepadButtonCount)
        InputEvents::gamepadButton(static_cast<int>(e.cbutton.which), static_cast<GamepadButton>(e.cbutton.button),
                                   e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= kGamepadAxisCount) break;
      float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      InputEvents::gamepadAxis(static_cast<int>(e.caxis.which), static_cast<GamepadAxis>(e.caxis.axis), v);
      break;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL)
        InputEvents::gamepadSensor(static_cast<int>(e.csensor.which), GamepadSensor::Accelerometer,
                                   Vector3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]));
      else if (e.csensor.sensor == SDL_SENSOR_GYRO)
        InputEvents::gamepadSensor(static_cast<int>(e.csensor.which), GamepadSensor::Gyroscope,
                                   Vector3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]));
      break;
    default:
      break;
  }
}

}  // namespace engine

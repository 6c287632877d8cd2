#pragma once
// Turns SDL's events into the game's input: keys, the mouse (which the input layer also treats
// as a touch), fingers, game controllers plugged in and out while running (with their motion
// sensor where they have one), focus lost and regained (the application pauses and resumes)
// and the window's close button (quit). Window-level events the session handles itself come
// back in the result.
#include <map>

#include <SDL.h>

namespace engine {

class SdlEventPump {
 public:
  struct Result {
    bool toggleFullscreen = false;  // F11
    bool takeScreenshot = false;    // F12
    bool resized = false;
    bool quit = false;
  };

  explicit SdlEventPump(SDL_Window* window) : window_(window) {}
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  /// Handles every pending event.
  Result pump();
  /// Handles one event (also used by tests that make up events).
  void handle(const SDL_Event& event, Result& result);
  int gamepadCount() const { return static_cast<int>(pads_.size()); }

 private:
  /// Window coordinates to drawable pixels (they differ on high-density screens).
  float scaleX() const;
  float scaleY() const;
  // The events that need the window or the open pads, from handle.
  void mouseButton(const SDL_MouseButtonEvent& e);
  void mouseMotion(const SDL_MouseMotionEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
  void padAdded(const SDL_ControllerDeviceEvent& e);
  void padRemoved(const SDL_ControllerDeviceEvent& e);

  SDL_Window* window_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace engine

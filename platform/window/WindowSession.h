#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context, the GL renderer and
// the ImGui UI installed as the engine's render back end, OpenAL as its sound device, and the
// SDL event pump feeding the input. frame() runs one frame of the engine and shows it: the
// picture is handed over when the next frame starts to draw (or the session ends), so that
// a software rasteriser's threads finish it while the main thread runs that frame's update.
// Closing the session takes the back ends out again, so the engine can go on headless.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/FrameThrottle.h"
#include "platform/window/QualityProbe.h"
#include "platform/window/WindowOptions.h"

struct SDL_Window;

namespace engine {

class Engine;
class GLRenderer;
class ImGuiLayer;
class UIPainter;
class SdlEventPump;

class WindowSession {
 public:
  WindowSession(Engine& engine, WindowOptions options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  /// Opens the window and installs the back ends. Refuses (false, with the reason in `error`)
  /// when there is no display to show a window on, rather than running with an invisible one.
  bool open(std::string& error);
  /// Events, one engine frame of `realDelta` seconds (drawn), then the picture is sent to be
  /// shown. With `screenshotPath` set, the frame is saved first.
  void frame(float realDelta, const std::string& screenshotPath = {});
  /// Runs frames until the game quits or a limit of the options is reached; the exit code.
  int run();

  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  int width() const { return width_; }    // drawable pixels
  int height() const { return height_; }
  SDL_Window* window() const { return window_; }
  GLRenderer* renderer() const { return renderer_; }
  UIPainter* painter() const { return painter_.get(); }
  const std::string& videoDriver() const { return videoDriver_; }
  /// Draws the laid-out UI over the frame; the renderer calls it last in each frame it draws.
  void drawUI();
  bool screenshotFailed() const { return screenshotFailed_; }

 private:
  void close();
  void updateSize();
  void saveScreenshotOnRequest();  // F12
  void present();                  // shows the frame drawn last, if not yet shown

  Engine& engine_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GLRenderer* renderer_ = nullptr;  // owned by the render system while installed
  std::unique_ptr<ImGuiLayer> imgui_;
  std::unique_ptr<UIPainter> painter_;
  std::unique_ptr<SdlEventPump> pump_;
  FrameThrottle throttle_;
  std::string videoDriver_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  bool sdlStarted_ = false;
  bool screenshotFailed_ = false;
  float lastDelta_ = 1.0f / 60.0f;
  bool unshown_ = false;  // a frame is drawn and not yet swapped to the window
  std::optional<QualityProbe> probe_;  // choosing the quality at the first start
};

/// Runs the game in a window until it quits; returns the process exit code (1 when no window
/// can be opened: the message says so and suggests --headless).
int runWindowed(Engine& engine, const WindowOptions& options);

}  // namespace engine

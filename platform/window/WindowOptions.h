#pragma once
// How the windowed game runs: the window, and when to stop and take a screenshot.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Stunt Car";
  int width = 1280;  // window size in pixels
  int height = 720;
  bool fullscreen = false;  // start full screen (F11 toggles)
  bool vsync = true;        // where the driver offers it
  bool throttle = true;     // keep to Application::targetFrameRate()
  bool audio = true;        // open the OpenAL output (it runs silent without a device)
  // With no quality kept in the preferences, time the frames of this scene and choose the
  // quality from them (QualityProbe.h); empty: leave the quality as it is.
  std::string qualityProbeScene;
  std::optional<int64_t> frames;           // stop after this many frames
  std::optional<double> quitAfterSeconds;  // stop after this much real time
  std::string screenshotPath;              // write a PNG of frame `screenshotFrame` (default: the last)
  std::optional<int64_t> screenshotFrame;
  /// F12 saves the frame as a numbered PNG in this folder (created on the first shot); empty: F12 does nothing.
  std::string screenshotFolder;
  /// Called after each frame is shown, with its number (1 for the first); tests and bots use
  /// it to make up events for the next frame.
  std::function<void(int64_t frame)> afterFrame;

  /// For measuring and comparing frames (benchmarks, picture tests): frames back to back with no
  /// vsync or frame-rate wait, and no audio output.
  static WindowOptions unpaced() {
    WindowOptions o;
    o.vsync = false;
    o.throttle = false;
    o.audio = false;
    return o;
  }
};

}  // namespace engine

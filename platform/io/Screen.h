#pragma once
// The screen: its size in pixels and whether it may dim or sleep. The window back end writes
// the size and applies the sleep setting; headless runs keep the defaults.
namespace engine {

class Screen {
 public:
  static constexpr int kNeverSleep = -1;     // sleepTimeout: the screen never dims
  static constexpr int kSystemSetting = -2;  // sleepTimeout: the system decides (default)

  static int width();
  static int height();
  /// Set by the window back end when the window is created or resized.
  static void setSize(int width, int height);

  static int sleepTimeout();
  static void setSleepTimeout(int value);
};

}  // namespace engine

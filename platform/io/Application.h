#pragma once
// The running application as the game sees it: its identifier and platform, the quit request,
// the target frame rate, and opening web links in the system's browser.
#include <functional>
#include <string>

namespace engine {

class Application {
 public:
  /// The application identifier (store package name), "com.studio.stuntcar" unless set.
  static const std::string& identifier();
  static void setIdentifier(const std::string& id);

  /// The platform the game runs on: "Linux" on this build; tests may pretend another
  /// (for example "Android", whose back key some screens handle).
  static const std::string& platform();
  static void setPlatform(const std::string& name);
  /// True when running inside the development editor (never in this build unless set).
  static bool isEditor();
  static void setEditor(bool editor);

  /// Asks the main loop to end after the current frame, and tells the quit listener.
  static void Quit();
  /// Called by Quit: the running engine listens here, so that this layer needs no engine. An
  /// empty function removes the listener.
  static void setQuitListener(std::function<void()> listener);
  static bool quitRequested();
  /// Clears the quit request (a new run in the same process, as tests do).
  static void resetQuit();

  /// Frames per second the main loop throttles itself to; 0 or less: as fast as it can.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  /// Opens an http:// or https:// link in the system's browser through xdg-open, started
  /// with an argument vector (never through a shell). Other schemes, and links holding
  /// control characters, are refused with a warning. Returns whether the link was handed on.
  static bool OpenURL(const std::string& url);
  /// True for the links OpenURL accepts.
  static bool isOpenableUrl(const std::string& url);

  /// Receives accepted links instead of the browser (headless runs and tests); an empty
  /// function restores the browser.
  using UrlSink = std::function<void(const std::string&)>;
  static void setUrlSink(UrlSink sink);
};

}  // namespace engine

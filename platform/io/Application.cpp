/*
 * Holds the application's process-wide settings in one function-local static that the accessors
 * read and write without locking, and hands web links on. OpenURL first asks isOpenableUrl, then
 * prefers an installed sink, and starts xdg-open only when there is none. Quit ends nothing by
 * itself: it records the request and calls the listener, and the flag stays set until resetQuit.
 */
#include "platform/io/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/io/Log.h"

extern char** environ;

namespace engine {

namespace {

struct AppState {
  std::string identifier = "com.studio.stuntcar";
  std::string platform = "Linux";
  bool editor = false;
  bool quit = false;
  int targetFrameRate = 60;
  Application::UrlSink urlSink;
  std::function<void()> quitListener;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
AppState& state() {
  static AppState s;
  return s;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The link as it may appear in a log line: control characters shown as \xNN.
std::string printable(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // High four bits first: a newline (0x0a) comes out as \x0a.
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0f];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool spawnBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number itself instead of setting errno. Zero means that the opener was
  // started, not that it opened the link.
  int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::warning("OpenURL: cannot start xdg-open for " + url + ": " + std::strerror(error));
    return false;
  }
  // Reap the opener when it ends so that it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

const std::string& Application::identifier() { return state().identifier; }
void Application::setIdentifier(const std::string& id) { state().identifier = id; }

const std::string& Application::platform() { return state().platform; }
void Application::setPlatform(const std::string& name) { state().platform = name; }
bool Application::isEditor() { return state().editor; }
void Application::setEditor(bool editor) { state().editor = editor; }

void Application::Quit() {
  // Set before the listener runs, so a listener that checks quitRequested already sees true.
  state().quit = true;
  if (state().quitListener) state().quitListener();
}
void Application::setQuitListener(std::function<void()> listener) { state().quitListener = std::move(listener); }
bool Application::quitRequested() { return state().quit; }
void Application::resetQuit() { state().quit = false; }

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }

bool Application::isOpenableUrl(const std::string& url) {
  bool http = startsWithNoCase(url, "http://"), https = startsWithNoCase(url, "https://");
  if (!http && !https) return false;
  if (url.size() == (http ? 7u : 8u)) return false;  // no host
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!isOpenableUrl(url)) {
    Log::warning("OpenURL refused \"" + printable(url) + "\": only http:// and https:// links are opened");
    return false;
  }
  if (state().urlSink) {
    state().urlSink(url);
    return true;
  }
  return spawnBrowser(url);
}

void Application::setUrlSink(UrlSink sink) { state().urlSink = std::move(sink); }

}  // namespace engine

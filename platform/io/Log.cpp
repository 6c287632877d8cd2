/*
 * Fans one line out to three places: stderr when its level reaches the console level, the log file
 * when one is open, and the listeners. The calls share one function-local static state, built on
 * first use, so logging needs no set-up. info, warning and error end in write, which does the work
 * in that order; LogCapture is an ordinary listener tied to its own lifetime.
 */
#include "platform/io/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine {

namespace {
struct LogState {
  FILE* file = nullptr;
  std::string path;
  bool fileFailed = false;  // a write failed and was reported; reported again only after a reopen
  LogLevel consoleLevel = LogLevel::Warning;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::info(const std::string& line) { write(LogLevel::Info, line); }
void Log::warning(const std::string& line) { write(LogLevel::Warning, line); }
void Log::error(const std::string& line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, const std::string& line) {
  LogState& s = state();
  if (level >= s.consoleLevel) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
  if (s.file) {
    bool wrote = std::fprintf(s.file, "%s%s\n", prefix(level), line.c_str()) >= 0;
    // fflush stands first in the condition so that it runs even after a failed fprintf. It also
    // brings errors to light: fprintf may only fill the buffer, so a full disk can show up first
    // here.
    wrote = std::fflush(s.file) == 0 && wrote;
    if (!wrote && !s.fileFailed) {
      // Once, on the terminal and to the listeners: the file itself is what fails.
      s.fileFailed = true;
      const std::string problem = "The log file " + s.path + " cannot be written (" + std::strerror(errno) +
                                  "); its lines are lost, the terminal still shows warnings and errors";
      std::fprintf(stderr, "%s%s\n", prefix(LogLevel::Warning), problem.c_str());
      // fileFailed is set by now, so a listener that logs in turn does not set off this report
      // again.
      auto listeners = s.listeners;
      for (auto& [id, fn] : listeners) fn(LogLevel::Warning, problem);
    }
  }
  // Copy: a listener may remove itself.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(level, line);
}

bool Log::openFile(const std::string& path, std::string* error) {
  // The old file goes first, so after a failed open no file is open and lines reach only the
  // terminal and the listeners.
  closeFile();
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  state().file = f;
  state().path = path;
  state().fileFailed = false;
  return true;
}

void Log::closeFile() {
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void Log::setConsoleLevel(LogLevel level) { state().consoleLevel = level; }

// Ids count up and are not reused, and the map is sorted by id, so listeners run in the order they
// were added.
int Log::addListener(Listener listener) {
  int id = state().nextId++;
  state().listeners[id] = std::move(listener);
  return id;
}

void Log::removeListener(int id) { state().listeners.erase(id); }

LogCapture::LogCapture() {
  // The listener holds this object's address, so the capture must stay where it is until its
  // destructor removes the listener.
  id_ = Log::addListener([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Log::removeListener(id_); }

int LogCapture::count(LogLevel level, const std::string& fragment) const {
  int n = 0;
  for (auto& l : lines_) n += (l.level == level && l.text.find(fragment) != std::string::npos) ? 1 : 0;
  return n;
}
int LogCapture::countExact(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_) n += l.text == text ? 1 : 0;
  return n;
}
bool LogCapture::contains(const std::string& fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine

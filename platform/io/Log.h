#pragma once
// The platform log. Every line goes to the log file when one is open; the terminal shows
// warnings and errors, and information lines too when verbose. Lines written every frame by
// gameplay code therefore never flood a player's terminal.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  static void info(const std::string& line);
  static void warning(const std::string& line);
  static void error(const std::string& line);
  static void write(LogLevel level, const std::string& line);

  /// Opens (appends to) a log file; returns false with the reason in `error` on failure. A later
  /// failed write (a full disk) is reported once, as a warning on the terminal and to the
  /// listeners, and the log goes on.
  static bool openFile(const std::string& path, std::string* error = nullptr);
  static void closeFile();
  /// The lowest level shown on the terminal (warnings by default).
  static void setConsoleLevel(LogLevel level);

  using Listener = std::function<void(LogLevel, const std::string&)>;
  /// Adds a listener that sees every line; returns an id for removeListener.
  static int addListener(Listener listener);
  static void removeListener(int id);
};

/// Records every log line while it exists; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  /// Number of lines at `level` whose text contains `fragment`.
  int count(LogLevel level, const std::string& fragment) const;
  /// Number of lines of any level whose text equals `text` exactly.
  int countExact(const std::string& text) const;
  bool contains(const std::string& fragment) const;
  void clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine

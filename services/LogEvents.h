#pragma once
// Screen-flow lines for the platform log only (nothing goes to analytics):
//   level_selection_completed=====level_selection_completed======completed
#include <memory>
#include <string>

class LogEvents {
 public:
  /// The one LogEvents object, created on first use; it has no state.
  static LogEvents& Instance();

  /// Writes SceneName + "=====" + Identifier + "======" + value to the platform log.
  void Event(const std::string& SceneName, const std::string& Identifier, const std::string& value);

 private:
  static std::unique_ptr<LogEvents> instance;
};

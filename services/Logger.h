#pragma once
// The event log: time-stamped diagnostic lines appended to "EventLog.txt" in the persistent
// data folder, one file open, append and close per line. A line reads
//   [12/18/2026 8:44:00 AM]FbAnalytics - MainMenu_Screen_Opened
// (local date and time, then the writing type's name, with no space after the bracket).
// A failed append never stops the game: the first failure of a run of failures is reported on
// the platform log and the line is lost.
#include <ctime>
#include <string>
#include <typeinfo>

namespace Kestrel_Logger {

class Logger {
 public:
  /// When false, Log writes nothing. On at the start of every run; LogSettings sets it.
  static inline bool IsActivated = true;

  static constexpr const char* kFileName = "EventLog.txt";

  /// Appends one line naming T, the type of `writer` (used for nothing else).
  template <class T>
  static void Log(const T* /*writer*/, const std::string& message) {
    Append(TypeName<T>(), message);
  }

  /// Appends "[<now>]<typeName> - <message>" when activated.
  static void Append(const std::string& typeName, const std::string& message);
  /// The persistent data folder's path followed by "/EventLog.txt".
  static std::string FilePath();
  /// Local time in the general short form: "12/18/2026 8:44:00 AM".
  static std::string FormatTime(const std::tm& local);
  static std::string Now();

  /// A component's registered name, else the compiler's name of the type.
  template <class T>
  static std::string TypeName() {
    if constexpr (requires { T::staticType(); }) return T::staticType().name();
    else return Demangle(typeid(T).name());
  }

 private:
  static std::string Demangle(const char* name);
};

}  // namespace Kestrel_Logger

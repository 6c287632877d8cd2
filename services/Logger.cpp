/*
 * Writes diagnostic events as single lines of text. Log works out the writer's type name and hands
 * it to Append, which tests IsActivated before it reads the clock or builds a path, then joins
 * time, name and message. The result of each append drives reportedFailure, so a full disk yields
 * one warning, not one per event.
 */
#include "services/Logger.h"

#include <cxxabi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace Kestrel_Logger {

namespace {
// Set after a failed append, cleared by one that works: each run of failures is said once.
bool reportedFailure = false;
}  // namespace

std::string Logger::FilePath() { return engine::Files::Join(engine::DataFolder::persistentDataPath(), kFileName); }

std::string Logger::FormatTime(const std::tm& local) {
  // Hours 0 and 12 both leave remainder 0 and show as 12, while 13 shows as 1; AM or PM comes from
  // the 24-hour value.
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return buffer;
}

std::string Logger::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatTime(local);
}

void Logger::Append(const std::string& typeName, const std::string& message) {
  if (!IsActivated) return;
  const std::string line = "[" + Now() + "]" + typeName + " - " + message + "\n";
  engine::FileStatus status = engine::Files::Append(FilePath(), line);
  if (status.ok()) {
    reportedFailure = false;
    return;
  }
  if (!reportedFailure) {
    reportedFailure = true;
    engine::Log::warning("Event log: cannot append to " + status.path() + ": " + status.reason() +
                         "; the game goes on without it");
  }
}

std::string Logger::Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with std::free, not
  // delete. On failure it returns null and the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

}  // namespace Kestrel_Logger

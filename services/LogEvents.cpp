/*
 * Joins three strings into one information line per call, through an object built on first use and
 * freed at program exit.
 */
#include "services/LogEvents.h"

#include "platform/io/Log.h"

std::unique_ptr<LogEvents> LogEvents::instance;

LogEvents& LogEvents::Instance() {
  if (!instance) instance = std::make_unique<LogEvents>();
  return *instance;
}

void LogEvents::Event(const std::string& SceneName, const std::string& Identifier, const std::string& value) {
  engine::Log::info(SceneName + "=====" + Identifier + "======" + value);
}

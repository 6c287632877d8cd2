/*
 * Records game events in memory and as JSON lines in a file, and answers dependency checks on a
 * later frame. A check starts a thread that prepares the events folder, while update() counts its
 * latency down and then runs the continuation on its caller's thread. The logEvent overloads meet
 * in the one taking a parameter list, which drops the event while collection is off and otherwise
 * stamps it and passes it to send(). File writes go through writeFile(), which keeps the flag that
 * limits failure messages.
 */
#include "platform/analytics/AnalyticsService.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace engine {

namespace {
// Latencies are sums of frame times; a check answers once what is left is below this.
constexpr double kTimeEpsilon = 1e-9;

// The calendar fields hold whole seconds, so the milliseconds come separately, as the remainder of
// the time since the epoch. tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 prints as
// 01.
std::string utcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buffer;
}

// ordered_json keeps the keys in insertion order. If two parameters share a name, the later value
// replaces the earlier one in the file, though the event itself keeps both. A double that is not
// finite is written as null.
std::string toJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const auto& p : event.parameters)
    std::visit([&](const auto& v) { parameters[p.name] = v; }, p.value);
  nlohmann::ordered_json line;
  line["time"] = event.time;
  line["name"] = event.name;
  line["parameters"] = std::move(parameters);
  // Names are the game's own; bytes that are not UTF-8 are replaced rather than lost.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

// One check on its way: update() counts remaining down, and the thread must be joined before this
// is destroyed.
struct AnalyticsService::Check {
  std::thread thread;
  std::future<DependencyStatus> result;
  double remaining = 0;
  std::function<void(DependencyStatus)> continuation;
};

AnalyticsService::AnalyticsService(AnalyticsSettings settings) : settings_(std::move(settings)) {}

// Destroying a std::thread that is still joinable ends the program, so each one is joined first.
// Continuations not yet delivered are never run.
AnalyticsService::~AnalyticsService() {
  for (auto& check : checks_)
    if (check->thread.joinable()) check->thread.join();
}

AnalyticsService& AnalyticsService::current() {
  Engine& engine = Engine::current();
  if (AnalyticsService* service = engine.system<AnalyticsService>()) return *service;
  Log::info("Analytics: no analytics service was set up; using the default");
  return *engine.addSystem(std::make_unique<AnalyticsService>());
}

void AnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  auto check = std::make_unique<Check>();
  check->remaining = settings_.checkLatencySeconds;
  check->continuation = std::move(continuation);
  std::promise<DependencyStatus> promise;
  check->result = promise.get_future();
  // The background part: make sure the folder for the events file exists, then answer. The
  // path is resolved here, on the main thread; the thread touches nothing shared.
  std::string folder = Files::Parent(eventsFilePath());
  DependencyStatus answer = settings_.dependencyResult;
  // The promise can only be moved, so the thread takes it over; mutable is needed because
  // set_value() changes the captured promise.
  check->thread = std::thread([promise = std::move(promise), folder, answer]() mutable {
    Files::CreateDirectories(folder);  // a failure shows later, on the first append
    promise.set_value(answer);
  });
  checks_.push_back(std::move(check));
}

// A negative or NaN delta counts as zero. With a latency of 0.2 and frames of 0.1 s, the second
// update delivers; a latency of 0 is delivered by the next update, whatever its delta.
void AnalyticsService::update(double realDeltaSeconds) {
  const double dt = realDeltaSeconds > 0 ? realDeltaSeconds : 0;
  // Finished checks leave checks_ before any continuation runs, so a continuation may start
  // another check without disturbing the loop, and checkPending() no longer counts the ones being
  // delivered.
  std::vector<std::unique_ptr<Check>> done;
  for (size_t i = 0; i < checks_.size();) {
    checks_[i]->remaining -= dt;
    if (checks_[i]->remaining > kTimeEpsilon) {
      ++i;
      continue;
    }
    done.push_back(std::move(checks_[i]));
    checks_.erase(checks_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The thread's work is tiny; waiting for it here keeps the frame of delivery deterministic.
  for (auto& check : done) {
    DependencyStatus status = check->result.get();
    check->thread.join();
    if (!check->continuation) continue;
    try {
      check->continuation(status);
    } catch (const std::exception& e) {
      Log::error(std::string("Analytics: the dependency check's continuation failed: ") + e.what());
    }
  }
}

void AnalyticsService::logEvent(const std::string& name) { logEvent(name, std::vector<AnalyticsParameter>{}); }

void AnalyticsService::logEvent(const std::string& name, const std::string& parameterName, int value) {
  logEvent(name, {AnalyticsParameter(parameterName, value)});
}
void AnalyticsService::logEvent(const std::string& name, const std::string& parameterName, long long value) {
  logEvent(name, {AnalyticsParameter(parameterName, value)});
}
void AnalyticsService::logEvent(const std::string& name, const std::string& parameterName, double value) {
  logEvent(name, {AnalyticsParameter(parameterName, value)});
}
void AnalyticsService::logEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
  logEvent(name, {AnalyticsParameter(parameterName, value)});
}
void AnalyticsService::logEvent(const std::string& name, const std::string& parameterName, const char* value) {
  logEvent(name, {AnalyticsParameter(parameterName, value)});
}

// A dropped event reaches neither the file nor sent_, only the counter. The log message appears
// once in the service's life, even if collection is switched on and off again.
void AnalyticsService::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  if (!collectionEnabled_) {
    ++dropped_;
    if (!reportedDrop_) {
      reportedDrop_ = true;
      Log::info("Analytics: collection is off; events are dropped until it is enabled (first: " + name + ")");
    }
    return;
  }
  send(AnalyticsEvent{utcNow(), name, std::move(parameters)});
}

void AnalyticsService::send(AnalyticsEvent event) {
  // The line is built first because the event is moved away into sent_ below.
  writeFile(toJsonLine(event) + "\n", true);
  sent_.push_back(std::move(event));
}

// The count of dropped events and the collection switch stay as they are; only sent events and the
// file are cleared.
void AnalyticsService::resetAnalyticsData() {
  sent_.clear();
  writeFile("", false);
}

std::string AnalyticsService::eventsFilePath() const {
  std::string folder = settings_.dataFolder.empty() ? DataFolder::persistentDataPath() : settings_.dataFolder;
  return Files::Join(folder, settings_.fileName);
}

void AnalyticsService::writeFile(const std::string& text, bool append) {
  // The last argument asks for truncation, the opposite of append.
  FileStatus status = Files::Append(eventsFilePath(), text, !append);
  if (status.ok()) {
    reportedWriteFailure_ = false;
    return;
  }
  if (!reportedWriteFailure_) {
    reportedWriteFailure_ = true;
    Log::warning("Analytics: cannot write " + status.path() + ": " + status.reason() +
                 "; events are not recorded in the file");
  }
}

}  // namespace engine

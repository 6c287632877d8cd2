#pragma once
// The analytics service the game reports to, an engine system. Its dependency check runs on a
// background thread and its result comes back on the main thread, from update() at the start
// of a frame. Events are sent only while collection is enabled; each one is appended as a JSON
// line {"time", "name", "parameters"} to the events file in the persistent data folder.
// A failed append never stops the game: it is reported once on the platform log (again only
// after an append has worked in between), and the event is still kept in sentEvents().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/EngineSystem.h"

namespace engine {

/// One event as it was sent.
struct AnalyticsEvent {
  std::string time;  // UTC, ISO 8601 with milliseconds
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class AnalyticsService final : public EngineSystem {
 public:
  // Predefined event and parameter names.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventPostScore = "post_score";
  static constexpr const char* kEventJoinGroup = "join_group";
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kParameterScore = "score";
  static constexpr const char* kParameterGroupId = "group_id";
  static constexpr const char* kParameterLevel = "level";
  static constexpr const char* kParameterCharacter = "character";

  explicit AnalyticsService(AnalyticsSettings settings = {});
  /// Waits for a check still running in the background.
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  /// The running engine's service; when the app added none, a default one is added.
  static AnalyticsService& current();

  const AnalyticsSettings& settings() const { return settings_; }
  /// Changes what later dependency checks report.
  void setDependencyResult(DependencyStatus status) { settings_.dependencyResult = status; }

  /// Starts the dependency check in the background; `continuation` runs on the main thread,
  /// from update(), once the check's latency has passed.
  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  /// Delivers the results of finished checks. The engine calls it every frame.
  void update(double realDeltaSeconds);
  void beginFrame(float unscaledDelta) override { update(unscaledDelta); }
  bool checkPending() const { return !checks_.empty(); }

  /// Collection starts off; events logged while it is off are dropped.
  void setAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool collectionEnabled() const { return collectionEnabled_; }

  void logEvent(const std::string& name);
  void logEvent(const std::string& name, const std::string& parameterName, int value);
  void logEvent(const std::string& name, const std::string& parameterName, long long value);
  void logEvent(const std::string& name, const std::string& parameterName, double value);
  void logEvent(const std::string& name, const std::string& parameterName, const std::string& value);
  void logEvent(const std::string& name, const std::string& parameterName, const char* value);
  void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);

  /// Deletes everything collected on this device: the events file is emptied.
  void resetAnalyticsData();

  /// The events file: the data folder's path followed by "/" and the file name.
  std::string eventsFilePath() const;
  /// Events sent since the start of the run or the last reset, oldest first.
  const std::vector<AnalyticsEvent>& sentEvents() const { return sent_; }
  int droppedEvents() const { return dropped_; }

 private:
  struct Check;
  void send(AnalyticsEvent event);
  /// Writes (append or truncate) and reports the first failure of a run of failures.
  void writeFile(const std::string& text, bool append);

  AnalyticsSettings settings_;
  std::vector<std::unique_ptr<Check>> checks_;
  bool collectionEnabled_ = false;
  bool reportedDrop_ = false;
  bool reportedWriteFailure_ = false;
  std::vector<AnalyticsEvent> sent_;
  int dropped_ = 0;
};

}  // namespace engine

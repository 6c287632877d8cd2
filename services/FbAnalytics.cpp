/*
 * Holds event names in a deque and passes them to the analytics service once its dependency check
 * has succeeded. Awake starts that check, its callback leads to InitializeFirebase, and from then
 * on each one-argument LogEvent call starts a drain. The LogEvent with a parameter and the
 * Analytics operations bypass the deque and call the service directly.
 */
#include "services/FbAnalytics.h"

#include "framework/CoroutineStatic.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "services/Logger.h"

ENGINE_REGISTER_COMPONENT(FbAnalytics)

void FbAnalytics::reflect(engine::TypeBuilder<FbAnalytics>& t) {
  t.field("IsLogEnabled", &FbAnalytics::IsLogEnabled)
      .method("AnalyticsLogin", &FbAnalytics::AnalyticsLogin)
      .method("AnalyticsProgress", &FbAnalytics::AnalyticsProgress)
      .method("AnalyticsScore", &FbAnalytics::AnalyticsScore)
      .method("AnalyticsGroupJoin", &FbAnalytics::AnalyticsGroupJoin)
      .method("AnalyticsLevelUp", &FbAnalytics::AnalyticsLevelUp)
      .method("ResetAnalyticsData", &FbAnalytics::ResetAnalyticsData);
}

void FbAnalytics::Awake() {
  // The base step comes first because it may mark this object for destruction; going on after that
  // would start a second dependency check.
  Kestrum::Singleton<FbAnalytics>::Awake();
  if (isDestroying()) return;  // a later copy that removed itself
  logEvents.clear();
  engine::Ref<FbAnalytics> self(this);
  // The answer can arrive after this object is gone, so the callback tests a Ref instead of
  // capturing a bare this.
  engine::AnalyticsService::current().checkAndFixDependenciesAsync([self](engine::DependencyStatus status) {
    if (FbAnalytics* analytics = self.get()) analytics->OnDependencyCheck(status);
  });
}

void FbAnalytics::OnDependencyCheck(engine::DependencyStatus status) {
  dependencyStatus = status;
  if (status == engine::DependencyStatus::Available) {
    InitializeFirebase();
  } else {
    // The game goes on without analytics for the rest of the run.
    engine::Log::error(std::string("Could not resolve all analytics dependencies: ") +
                       engine::dependencyStatusName(status));
  }
}

// Collection is enabled before the first event goes out. The login event skips the queue, so it is
// sent ahead of the names that waited.
void FbAnalytics::InitializeFirebase() {
  DebugLog("Enabling data collection.");
  engine::AnalyticsService::current().setAnalyticsCollectionEnabled(true);
  InitSuccessful = true;
  DebugLog("Set user properties.");
  firebaseInitialized = true;
  AnalyticsLogin();
  DrainQueue();
}

// A name passes through the queue even when the service is ready: if nothing waits, the size
// becomes 1 and DrainQueue sends it at once; otherwise it goes behind the older names.
void FbAnalytics::LogEvent(const std::string& info) {
  logEvents.push_back(info);
  DebugLog(info);
  if (engine::Application::isEditor()) engine::Log::error(info);
  if (firebaseInitialized) DrainQueue();
}

// Because it skips the queue, this event can overtake names logged earlier.
void FbAnalytics::LogEvent(const std::string& info, const std::string& parameterName, int parameterValue) {
  engine::AnalyticsService::current().logEvent(info, parameterName, parameterValue);
}

void FbAnalytics::DrainQueue() {
  if (logEvents.size() >= 2) {
    // Each step takes the oldest name, so overlapping drains still send in logged order.
    Kestrum::CoroutineStatic::WaitLoop(
        this, [this] { SendOldest(); }, [this] { return logEvents.empty(); }, kDrainInterval, true);
  } else if (logEvents.size() == 1) {
    SendOldest();
  }
}

void FbAnalytics::SendOldest() {
  // Another drain may have emptied the queue since this step was scheduled, and front() on an
  // empty deque is undefined.
  if (logEvents.empty()) return;
  std::string name = std::move(logEvents.front());
  logEvents.pop_front();
  engine::AnalyticsService::current().logEvent(name);
}

void FbAnalytics::DebugLog(const std::string& s) {
  if (IsLogEnabled) Kestrel_Logger::Logger::Log(this, s);
}

void FbAnalytics::AnalyticsLogin() {
  DebugLog("Logging a login event.");
  engine::AnalyticsService::current().logEvent(engine::AnalyticsService::kEventLogin);
}

void FbAnalytics::AnalyticsProgress() {
  DebugLog("Logging a progress event.");
  // Widening 0.4f to double sends about 0.400000006, not exactly 0.4.
  engine::AnalyticsService::current().logEvent("progress", "percent", static_cast<double>(0.4f));
}

void FbAnalytics::AnalyticsScore() {
  DebugLog("Logging a post-score event.");
  engine::AnalyticsService::current().logEvent(engine::AnalyticsService::kEventPostScore,
                                               engine::AnalyticsService::kParameterScore, 42);
}

void FbAnalytics::AnalyticsGroupJoin() {
  DebugLog("Logging a group join event.");
  engine::AnalyticsService::current().logEvent(engine::AnalyticsService::kEventJoinGroup,
                                               engine::AnalyticsService::kParameterGroupId, "spoon_welders");
}

// Sends one event with three fixed parameters; the float 3.14f arrives as about 3.1400001.
void FbAnalytics::AnalyticsLevelUp() {
  DebugLog("Logging a level up event.");
  engine::AnalyticsService::current().logEvent(
      engine::AnalyticsService::kEventLevelUp,
      {{engine::AnalyticsService::kParameterLevel, 5},
       {engine::AnalyticsService::kParameterCharacter, "mrspoon"},
       {"hit_accuracy", static_cast<double>(3.14f)}});
}

// Resets only the service's data; names still waiting in logEvents stay queued and are sent later.
void FbAnalytics::ResetAnalyticsData() {
  DebugLog("Reset analytics data.");
  engine::AnalyticsService::current().resetAnalyticsData();
}

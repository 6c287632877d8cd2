#pragma once
// The game's analytics: a singleton that lives for the whole run. At creation it starts the
// analytics service's dependency check; once the check says the service is available it
// enables collection, sends the login event and from then on sends every event name it is
// given. Names logged before that wait in a queue; several waiting names leave one every
// 0.1 s of real time, the first 0.1 s after readiness. Every diagnostic message, event names
// included, also goes to the event log.
#include <deque>
#include <string>

#include "framework/Singleton.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/ComponentType.h"

class FbAnalytics : public Kestrum::Singleton<FbAnalytics> {
  ENGINE_COMPONENT(FbAnalytics, Kestrum::Singleton<FbAnalytics>)
 public:
  static constexpr float kDrainInterval = 0.1f;  // seconds of real time between queued names

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  std::deque<std::string> logEvents;  // names waiting to be sent, oldest first
  bool IsLogEnabled = true;           // write diagnostic messages to the event log
  bool InitSuccessful = false;        // the service is ready; FireBaseListener sends only then

  /// Queues `info` and sends it once the service is ready (at once when it already is).
  void LogEvent(const std::string& info);
  /// Sends `info` with one whole-number parameter straight to the service: no queue, no
  /// readiness test, no log line.
  void LogEvent(const std::string& info, const std::string& parameterName, int parameterValue);
  /// Writes `s` to the event log when IsLogEnabled.
  void DebugLog(const std::string& s);

  void AnalyticsLogin();
  void AnalyticsProgress();
  void AnalyticsScore();
  void AnalyticsGroupJoin();
  void AnalyticsLevelUp();
  void ResetAnalyticsData();

  void Awake() override;

  static void reflect(engine::TypeBuilder<FbAnalytics>& t);

 protected:
  bool firebaseInitialized = false;  // set once initialisation has finished

 private:
  void OnDependencyCheck(engine::DependencyStatus status);
  void InitializeFirebase();
  void DrainQueue();
  /// Sends the oldest waiting name, if any.
  void SendOldest();
};

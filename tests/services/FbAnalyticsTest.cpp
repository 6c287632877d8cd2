// FbAnalytics: readiness after the dependency check, the queue drained 0.1 s apart after the
// login event, direct sends, the event log lines, and a failed check.
#include "services/FbAnalytics.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "support/FbAnalyticsFixture.h"

using namespace testsupport;

namespace {

using engine::LogLevel;

// The login event goes out in the same stretch that makes the analytics ready, with no LogEvent
// call from the test. The starting dependencyStatus, UnavailableOther, is also a value a failed
// check can give, so the status alone cannot tell "not answered yet" from "failed".
TEST_F(FbAnalyticsFixture, InstanceCreatesOneAnalyticsThatIsNotReadyUntilTheCheckAnswers) {
  FbAnalytics* analytics = FbAnalytics::Instance();
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->gameObject()->name(), "FbAnalytics");
  EXPECT_EQ(FbAnalytics::Instance(), analytics);
  EXPECT_FALSE(analytics->InitSuccessful);
  EXPECT_EQ(analytics->dependencyStatus, engine::DependencyStatus::UnavailableOther);
  // The two runs bracket the answer: still off at 0.15 s, on by 0.15 + 0.06 = 0.21 s. A change to
  // the delay of the check has to keep it between these two times, or one of the expectations
  // fails.
  engine_->runFor(0.15f, kFrame);
  EXPECT_FALSE(analytics->InitSuccessful);
  engine_->runFor(0.06f, kFrame);
  EXPECT_TRUE(analytics->InitSuccessful);
  EXPECT_EQ(analytics->dependencyStatus, engine::DependencyStatus::Available);
  EXPECT_EQ(sentNames(), std::vector<std::string>{engine::AnalyticsService::kEventLogin});
}

TEST_F(FbAnalyticsFixture, NamesLoggedBeforeReadinessLeaveInOrderOneEveryTenthOfASecondAfterLogin) {
  FbAnalytics* analytics = FbAnalytics::Instance();
  analytics->LogEvent("first");
  analytics->LogEvent("second");
  analytics->LogEvent("third");
  // Before readiness LogEvent only queues the name; no frame has run yet, so even login is absent.
  EXPECT_TRUE(sentNames().empty());
  // Frozen game time must not hold the queue: its waits are in real time.
  engine::Time::setTimeScale(0);

  // Send times on the unscaled clock, one entry per event, in the order of sentEvents().
  std::vector<double> sentAt;
  double readyAt = -1;
  // The loop has to outlast the check and three waits of 0.1 s, or the list of names below comes
  // out short.
  for (int i = 0; i < 100; ++i) {
    // Counting before the step lets each event that appears during it be stamped with the time of
    // that frame.
    size_t before = service->sentEvents().size();
    engine_->step(kFrame);
    if (analytics->InitSuccessful && readyAt < 0) readyAt = engine::Time::unscaledTime();
    for (size_t n = before; n < service->sentEvents().size(); ++n) sentAt.push_back(engine::Time::unscaledTime());
  }
  ASSERT_EQ(sentNames(), (std::vector<std::string>{"login", "first", "second", "third"}));
  ASSERT_EQ(sentAt.size(), 4u);
  // Exact equality holds because both values are read from the same clock after the same step.
  EXPECT_DOUBLE_EQ(sentAt[0], readyAt) << "login goes at readiness";
  // Each wait starts when the previous one ended and ends on a frame boundary.
  for (int k = 1; k <= 3; ++k) {
    // A wait can overrun by up to one frame, since it is only noticed on a frame. The 1e-6 on both
    // sides absorbs rounding in the clock.
    double gap = sentAt[k] - sentAt[k - 1];
    EXPECT_GE(gap, 0.1 - 1e-6) << "name " << k;
    EXPECT_LE(gap, 0.1 + kFrame + 1e-6) << "name " << k;
  }
  EXPECT_TRUE(analytics->logEvents.empty());
}

// No frame is stepped between the call and the checks, so the name must leave inside LogEvent
// itself and not through the timed queue.
TEST_F(FbAnalyticsFixture, AfterReadinessASingleNameIsSentWithinTheCall) {
  FbAnalytics* analytics = ready();
  analytics->LogEvent("MainMenu_Screen_Opened");
  EXPECT_EQ(sentNames().back(), "MainMenu_Screen_Opened");
  EXPECT_TRUE(analytics->logEvents.empty());
}

TEST_F(FbAnalyticsFixture, DiagnosticLinesGoToTheEventLogUnlessSwitchedOff) {
  FbAnalytics* analytics = ready();
  analytics->LogEvent("MainMenu_Screen_Opened");
  auto lines = eventLogLines();
  // The first three lines are written while the analytics becomes ready, the last by the LogEvent
  // call above.
  const std::vector<std::string> expected = {"Enabling data collection.", "Set user properties.",
                                             "Logging a login event.", "MainMenu_Screen_Opened"};
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The text is searched for, not compared whole, because the line starts with the current time.
    // The leading "]" ties the writer's name to the end of that time stamp.
    EXPECT_NE(lines[i].find("]FbAnalytics - " + expected[i]), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].front(), '[');
  }

  // The switch governs the diagnostic line alone; the event must still reach the service.
  analytics->IsLogEnabled = false;
  analytics->LogEvent("CarSelection_Screen_Opened");
  EXPECT_EQ(eventLogLines().size(), expected.size()) << "no line";
  EXPECT_EQ(sentNames().back(), "CarSelection_Screen_Opened") << "but still sent";
}

TEST_F(FbAnalyticsFixture, TheParameterFormIsSentDirectlyWithoutQueueOrLogLine) {
  FbAnalytics* analytics = ready();
  // Readiness has already written lines, so the test compares with this count and not with zero.
  size_t lines = eventLogLines().size();
  analytics->LogEvent("coins", "amount", 1000);
  // Two events: login from readiness, then this one.
  ASSERT_EQ(service->sentEvents().size(), 2u);
  const auto& event = service->sentEvents().back();
  EXPECT_EQ(event.name, "coins");
  ASSERT_EQ(event.parameters.size(), 1u);
  EXPECT_EQ(event.parameters[0], engine::AnalyticsParameter("amount", 1000));
  EXPECT_EQ(eventLogLines().size(), lines);
  EXPECT_TRUE(analytics->logEvents.empty());
}

// Index 0 holds the login event, so the four sample events sit at 1 to 4 in call order, five in
// all.
TEST_F(FbAnalyticsFixture, TheSampleEventsCarryTheirParameters) {
  FbAnalytics* analytics = ready();
  engine::LogCapture log;
  analytics->AnalyticsProgress();
  analytics->AnalyticsScore();
  analytics->AnalyticsGroupJoin();
  analytics->AnalyticsLevelUp();
  const auto& sent = service->sentEvents();
  ASSERT_EQ(sent.size(), 5u);
  using P = engine::AnalyticsParameter;
  EXPECT_EQ(sent[1].name, "progress");
  // The value is a float widened to double: 0.4f becomes about 0.400000006, which is not equal to
  // the double 0.4. The expected value needs the same cast to match exactly.
  EXPECT_EQ(sent[1].parameters, std::vector<P>{P("percent", static_cast<double>(0.4f))});
  EXPECT_EQ(sent[2].name, engine::AnalyticsService::kEventPostScore);
  EXPECT_EQ(sent[2].parameters, std::vector<P>{P(engine::AnalyticsService::kParameterScore, 42)});
  EXPECT_EQ(sent[3].parameters, std::vector<P>{P(engine::AnalyticsService::kParameterGroupId, "spoon_welders")});
  EXPECT_EQ(sent[4].name, engine::AnalyticsService::kEventLevelUp);
  EXPECT_EQ(sent[4].parameters, (std::vector<P>{P(engine::AnalyticsService::kParameterLevel, 5),
                                                P(engine::AnalyticsService::kParameterCharacter, "mrspoon"),
                                                P("hit_accuracy", static_cast<double>(3.14f))}));
  auto lines = eventLogLines();
  EXPECT_NE(lines.back().find("FbAnalytics - Logging a level up event."), std::string::npos);

  // Reset empties the service's record, login included, and writes its own line to the event log.
  analytics->ResetAnalyticsData();
  EXPECT_TRUE(service->sentEvents().empty());
  EXPECT_NE(eventLogLines().back().find("FbAnalytics - Reset analytics data."), std::string::npos);
}

// The failing answer must be arranged before Instance(), because creating the analytics starts the
// check.
TEST_F(FbAnalyticsFixture, AFailedCheckLeavesAnalyticsOffForTheRunAndNamesWaiting) {
  makeEngine(engine::DependencyStatus::UnavailableOther);
  engine::LogCapture log;
  FbAnalytics* analytics = FbAnalytics::Instance();
  analytics->LogEvent("waiting");
  // One second is well past the 0.21 s within which a successful check has answered.
  engine_->runFor(1.0f, kFrame);
  // This line is the proof that the check did answer, since the status below equals its starting
  // value.
  EXPECT_EQ(log.count(LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableOther"), 1);
  EXPECT_FALSE(analytics->InitSuccessful);
  EXPECT_EQ(analytics->dependencyStatus, engine::DependencyStatus::UnavailableOther);
  EXPECT_TRUE(sentNames().empty());
  // The name is neither sent nor dropped: it stays in the queue.
  EXPECT_EQ(analytics->logEvents.size(), 1u);
}

TEST_F(FbAnalyticsFixture, ALaterCopyRemovesItselfAndStartsNoCheck) {
  FbAnalytics* analytics = FbAnalytics::Instance();
  EXPECT_TRUE(service->checkPending());
  // The first check must finish here; otherwise checkPending() below could be true because of it
  // and would say nothing about the copy.
  engine_->runFor(0.3f, kFrame);
  auto* copy = engine::GameObject::Create("FbAnalytics (copy)")->AddComponent<FbAnalytics>();
  // The reference outlives the object it names and then yields null, so the test can ask about the
  // object after its removal without touching a dangling pointer.
  engine::Ref<engine::GameObject> copyObject(copy->gameObject());
  EXPECT_FALSE(service->checkPending());
  // The removal is looked for after one frame, not straight after AddComponent.
  engine_->step(kFrame);
  EXPECT_FALSE(copyObject.get());
  EXPECT_EQ(FbAnalytics::Instance(), analytics);
}

TEST_F(FbAnalyticsFixture, AnEventLogThatCannotBeWrittenDoesNotStopTheEvents) {
  std::filesystem::create_directories(folder / "EventLog.txt");  // a folder where the file goes
  engine::LogCapture log;
  FbAnalytics* analytics = ready();
  analytics->LogEvent("still sent");
  EXPECT_EQ(sentNames().back(), "still sent");
  // Four lines are attempted, three during readiness and one for the call above, yet the failure
  // is reported once. The capture must exist before ready() to see it.
  EXPECT_EQ(log.count(LogLevel::Warning, "Event log: cannot append to"), 1);
}

}  // namespace

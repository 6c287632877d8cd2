// The local analytics service: the background dependency check answered on the main thread,
// collection on and off, events as JSON lines, reset, and appends that fail without stopping
// the game.
#include "platform/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "platform/io/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

class AnalyticsFixture : public ::testing::Test {
 protected:
  // The test's own name in the path keeps tests that run at the same time out of each other's
  // folder. Leftovers of an aborted run are removed, and the folder is not created here: tests
  // that write events without a dependency check have to make it.
  AnalyticsFixture() {
    folder = fs::temp_directory_path() /
             ("analytics-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  ~AnalyticsFixture() override { fs::remove_all(folder); }

  AnalyticsSettings settings() const {
    AnalyticsSettings s;
    s.dataFolder = folder.string();
    return s;
  }
  // A file that is missing gives an empty list, just like an empty file. A line that is not valid
  // JSON throws and fails the test.
  std::vector<nlohmann::json> fileLines(const AnalyticsService& service) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(service.eventsFilePath());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  void advance(AnalyticsService& service, double seconds) {
    // Rounded to the nearest frame, so 0.15 s is 9 frames and 0.05 s is 3.
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) service.update(kFrame);
  }

  fs::path folder;
};

TEST_F(AnalyticsFixture, DependencyCheckAnswersOnTheMainThreadAfterItsLatency) {
  // The folder does not exist in the first round, so that round proves the check creates it; in
  // the second it is already there.
  for (DependencyStatus expected : {DependencyStatus::Available, DependencyStatus::UnavailableOther}) {
    AnalyticsSettings s = settings();
    s.dependencyResult = expected;
    AnalyticsService service(s);
    // Empty until the call-back runs, which tells no answer apart from every possible status.
    std::optional<DependencyStatus> got;
    std::thread::id answeredOn;
    service.checkAndFixDependenciesAsync([&](DependencyStatus status) {
      got = status;
      answeredOn = std::this_thread::get_id();
    });
    advance(service, 0.15);
    EXPECT_FALSE(got) << "answered before its latency";
    EXPECT_TRUE(service.checkPending());
    advance(service, 0.05);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, expected);
    // The updates are called from this thread, so the answer has to be delivered inside one of
    // them and not from the background check.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_FALSE(service.checkPending());
    EXPECT_TRUE(fs::is_directory(folder)) << "the check prepares the events folder";
  }
}

TEST_F(AnalyticsFixture, DestroyingTheServiceWithACheckUnderWayIsSafe) {
  bool called = false;
  {
    AnalyticsService service(settings());
    // The service is destroyed without a single update. The flag lives outside the block, so a
    // call made during or after destruction could still be noticed.
    service.checkAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
  }
  EXPECT_FALSE(called);
}

TEST_F(AnalyticsFixture, EventsAreDroppedUntilCollectionIsEnabled) {
  AnalyticsService service(settings());
  LogCapture log;
  service.logEvent("early");
  service.logEvent("early too");
  EXPECT_EQ(service.droppedEvents(), 2);
  EXPECT_EQ(log.count(LogLevel::Info, "collection is off"), 1) << "said once";
  service.setAnalyticsCollectionEnabled(true);
  service.logEvent("late");
  // Turning collection on does not bring back the two dropped events; only the later one is sent.
  ASSERT_EQ(service.sentEvents().size(), 1u);
  EXPECT_EQ(service.sentEvents()[0].name, "late");
}

TEST_F(AnalyticsFixture, EachEventIsOneJsonLineWithTimeNameAndParameters) {
  // No dependency check runs in this test, so the folder is made by hand.
  fs::create_directories(folder);
  AnalyticsService service(settings());
  service.setAnalyticsCollectionEnabled(true);
  service.logEvent("MainMenu_Screen_Opened");
  service.logEvent("score", "score", 42);
  // 0.4f widened to double is not the double 0.4 but about 0.400000006. The check below widens the
  // same float for that reason.
  service.logEvent("progress", "percent", static_cast<double>(0.4f));
  service.logEvent("group", "group_id", "spoon_welders");
  service.logEvent("level_up", {{"level", 5}, {"character", "mrspoon"}, {"hit_accuracy", 3.14}});

  EXPECT_EQ(service.eventsFilePath(), (folder / "analytics.jsonl").string());
  auto lines = fileLines(service);
  ASSERT_EQ(lines.size(), 5u);
  for (auto& line : lines) {
    ASSERT_TRUE(line.contains("time") && line["time"].is_string());
    // The time itself changes from run to run, so only its length is compared with a sample of the
    // form: 24 characters, with milliseconds and a closing Z.
    EXPECT_EQ(line["time"].get<std::string>().size(), std::string("2026-12-18T08:44:00.000Z").size());
  }
  EXPECT_EQ(lines[0]["name"], "MainMenu_Screen_Opened");
  // An event without parameters still gets an empty object, so a reader of the file need not
  // handle a missing key.
  EXPECT_TRUE(lines[0]["parameters"].is_object() && lines[0]["parameters"].empty());
  EXPECT_EQ(lines[1]["parameters"]["score"], 42);
  // Needed next to the comparison above, since the JSON library also treats 42.0 as equal to 42.
  EXPECT_TRUE(lines[1]["parameters"]["score"].is_number_integer());
  EXPECT_DOUBLE_EQ(lines[2]["parameters"]["percent"].get<double>(), static_cast<double>(0.4f));
  EXPECT_EQ(lines[3]["parameters"]["group_id"], "spoon_welders");
  EXPECT_EQ(lines[4]["parameters"]["level"], 5);
  EXPECT_EQ(lines[4]["parameters"]["character"], "mrspoon");
  EXPECT_DOUBLE_EQ(lines[4]["parameters"]["hit_accuracy"].get<double>(), 3.14);
}

TEST_F(AnalyticsFixture, ResetEmptiesTheFileAndTheRecord) {
  fs::create_directories(folder);
  AnalyticsService service(settings());
  service.setAnalyticsCollectionEnabled(true);
  service.logEvent("one");
  service.resetAnalyticsData();
  EXPECT_TRUE(service.sentEvents().empty());
  EXPECT_TRUE(fileLines(service).empty());
  // Shows that the service goes on writing after a reset, and that the new event is the first
  // line.
  service.logEvent("two");
  auto lines = fileLines(service);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "two");
}

TEST_F(AnalyticsFixture, AFailedAppendIsReportedOnceAndTheGameGoesOn) {
  // A regular file where the folder should be: every append fails, even for root.
  { std::ofstream(folder.string()) << "not a folder"; }
  AnalyticsService service(settings());
  service.setAnalyticsCollectionEnabled(true);
  LogCapture log;
  service.logEvent("a");
  service.logEvent("b");
  EXPECT_EQ(log.count(LogLevel::Warning, "Analytics: cannot write"), 1);
  EXPECT_EQ(service.sentEvents().size(), 2u) << "events are still sent";

  // Once it works again, a later failure is worth reporting again.
  fs::remove(folder);
  fs::create_directories(folder);
  // The successful write is what makes a new warning possible; without it the next failure would
  // stay silent.
  service.logEvent("c");
  EXPECT_EQ(fileLines(service).size(), 1u);
  fs::remove_all(folder);
  { std::ofstream(folder.string()) << "not a folder"; }
  // Fails only if the path is opened afresh for this event. A file handle kept from the last write
  // could still accept data after the folder was removed.
  service.logEvent("d");
  EXPECT_EQ(log.count(LogLevel::Warning, "Analytics: cannot write"), 2);
  fs::remove(folder);
}

TEST(DependencyStatusTest, ParsesTheOptionAndNamesItOnABadValue) {
  EXPECT_EQ(parseDependencyResult("available"), DependencyStatus::Available);
  EXPECT_EQ(parseDependencyResult("unavailable"), DependencyStatus::UnavailableOther);
  // The number is pinned along with the name, so reordering the enum would break this test.
  EXPECT_EQ(static_cast<int>(DependencyStatus::UnavailableOther), 7);
  EXPECT_THROW(parseDependencyResult("maybe"), std::invalid_argument);
  EXPECT_STREQ(dependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

}  // namespace
}  // namespace engine

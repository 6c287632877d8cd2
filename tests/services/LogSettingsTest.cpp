// LogSettings: the event log switch and file at creation, and the hidden swipe gesture.
#include "services/LogSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Screen.h"
#include "support/TempFolder.h"
#include "services/Logger.h"

using namespace testsupport;

namespace {

using Kestrel_Logger::LogSettings;
using Kestrel_Logger::Logger;

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own data folder, a known screen size and a fresh engine. Logger::IsActivated
// is static and LogSettings overwrites it, so it is set back to true both before and after each
// test.
class LogSettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DataFolder::configure({folder.path(), folder / "config"});
    engine::Screen::setSize(1280, 720);  // swipes must travel more than 108 pixels
    Logger::IsActivated = true;
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    // The engine goes first, while the data folder still points at the temporary one.
    engine_.reset();
    engine::DataFolder::configure({});
    Logger::IsActivated = true;
  }

  // A LogSettings with `isActive` as the scene gives it, created and started.
  LogSettings* make(bool isActive) {
    auto* object = engine::GameObject::Create("LogSettings");
    object->SetActive(false);  // so that the scene value is in place before the creation step
    auto* settings = object->AddComponent<LogSettings>();
    settings->isActive = isActive;
    object->SetActive(true);
    // The first frame finishes the set-up: the tests read the swipe threshold and the cleared flag
    // after it.
    engine_->step(kFrame);
    return settings;
  }

  // One finger from `from` to `to`, lifted: three frames.
  void swipe(engine::Vector2 from, engine::Vector2 to) {
    // One event is queued per frame so that the start, the move and the lift are each seen in a
    // frame of their own.
    auto& input = engine::Input::get();
    input.queue(engine::InputEvent::touchBegin(0, from));
    engine_->step(kFrame);
    input.queue(engine::InputEvent::touchMove(0, to));
    engine_->step(kFrame);
    input.queue(engine::InputEvent::touchEnd(0, to));
    engine_->step(kFrame);
  }
  // The finger also drifts 20 pixels in y, so the swipe is not perfectly level but still mostly
  // horizontal.
  void swipeRight(float length = 300) { swipe({100, 300}, {100 + length, 320}); }

  std::string logPath() const { return folder / "EventLog.txt"; }

  testsupport::TempFolder folder;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LogSettingsFixture, CreatesAnEmptyFileOnTheFirstRunAndKeepsItAfterwards) {
  make(true);
  ASSERT_TRUE(std::filesystem::exists(logPath()));
  // LogSettings creates the file without writing a line to it.
  EXPECT_EQ(std::filesystem::file_size(logPath()), 0u);
  Logger::Append("FbAnalytics", "first run");

  // A later run (a new scene holding one) appends to what is there.
  make(true);
  // Had the second LogSettings emptied the file, this would be line one and the check on `a` would
  // fail.
  Logger::Append("FbAnalytics", "second run");
  std::ifstream in(logPath());
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_NE(a.find("first run"), std::string::npos);
  EXPECT_NE(b.find("second run"), std::string::npos);
}

TEST_F(LogSettingsFixture, SwitchedOffInTheSceneNoLineIsWrittenUntilSomethingSwitchesItOn) {
  EXPECT_TRUE(Logger::IsActivated) << "with no LogSettings, logging is on";
  make(false);
  EXPECT_FALSE(Logger::IsActivated);
  Logger::Append("FbAnalytics", "hidden");
  // Ten frames pass to show that nothing in the frame updates turns the switch back on.
  engine_->run(10, kFrame);
  Logger::Append("FbAnalytics", "hidden too");
  // The file exists even with logging off, since file_size would throw if it were missing.
  EXPECT_EQ(std::filesystem::file_size(logPath()), 0u);
  Logger::IsActivated = true;
  Logger::Append("FbAnalytics", "shown");
  EXPECT_GT(std::filesystem::file_size(logPath()), 0u);
}

TEST_F(LogSettingsFixture, TheThresholdIsAFractionOfTheScreenHeightInWholePixels) {
  // The size must change before make(), which is when the threshold is worked out.
  engine::Screen::setSize(1000, 725);
  LogSettings* settings = make(true);
  EXPECT_FLOAT_EQ(settings->_dragDistance, 108.0f);  // 725 * 15 / 100 = 108.75, rounded down
  EXPECT_FALSE(settings->_cheatActivated) << "overwritten on the first frame";
}

TEST_F(LogSettingsFixture, NRightwardSwipesArmTheFlagAndOtherSwipesDisarmIt) {
  LogSettings* settings = make(true);
  // One swipe short of the count: the counter has moved, but the flag must stay off.
  for (int i = 0; i < LogSettings::kSwipeCount - 1; ++i) swipeRight();
  EXPECT_EQ(settings->_touchCounter, LogSettings::kSwipeCount - 1);
  EXPECT_FALSE(settings->_cheatActivated);
  swipeRight();
  EXPECT_TRUE(settings->_cheatActivated);

  swipe({500, 300}, {100, 300});  // leftward
  EXPECT_EQ(settings->_touchCounter, 0);
  EXPECT_FALSE(settings->_cheatActivated);

  for (int i = 0; i < LogSettings::kSwipeCount; ++i) swipeRight();
  EXPECT_TRUE(settings->_cheatActivated) << "armed again";
  // The swipe after arming sets the counter to 0, not to 1, and clears the flag, so arming again
  // takes the full count.
  swipeRight();
  EXPECT_EQ(settings->_touchCounter, 0) << "one more rightward swipe starts over";
  EXPECT_FALSE(settings->_cheatActivated);

  // Raises the counter first, so that the 0 below can only come from the vertical swipe. That one
  // moves 30 pixels right but 400 in y, and the larger direction decides.
  swipeRight();
  swipe({100, 100}, {130, 500});  // mostly vertical, even though it moves right a little
  EXPECT_EQ(settings->_touchCounter, 0);
}

TEST_F(LogSettingsFixture, AShortSwipeIsATapAndLeavesTheCounter) {
  LogSettings* settings = make(true);
  swipeRight();
  swipeRight();
  engine::LogCapture log;
  // From x = 100 to 208 is exactly the threshold of 720 * 15 / 100 = 108. The comparison is
  // strict, so this counts as a tap and the two earlier swipes stay counted.
  swipeRight(108);  // not more than the threshold
  EXPECT_EQ(log.countExact("Tap"), 1);
  EXPECT_EQ(settings->_touchCounter, 2);
}

TEST_F(LogSettingsFixture, TwoFingersLeaveTheGestureAndTheFlagAlone) {
  LogSettings* settings = make(true);
  for (int i = 0; i < LogSettings::kSwipeCount; ++i) swipeRight();
  ASSERT_TRUE(settings->_cheatActivated);
  // _fp holds where the last single-finger gesture began; it must not move while two fingers are
  // down.
  engine::Vector3 began = settings->_fp;

  auto& input = engine::Input::get();
  input.queue(engine::InputEvent::touchBegin(0, {600, 300}));
  // Both fingers land in the same frame. If the first had a frame alone, it would start a gesture
  // and overwrite _fp.
  input.queue(engine::InputEvent::touchBegin(1, {700, 300}));
  engine_->step(kFrame);
  input.queue(engine::InputEvent::touchMove(0, {100, 300}));
  engine_->step(kFrame);
  input.queue(engine::InputEvent::touchEnd(0, {100, 300}));  // a leftward swipe, but not alone
  engine_->step(kFrame);
  EXPECT_EQ(settings->_fp, began);
  EXPECT_EQ(settings->_touchCounter, LogSettings::kSwipeCount);
  EXPECT_TRUE(settings->_cheatActivated);
  // The second finger is lifted only after the checks, because it is then the sole touch. The
  // extra frames leave no finger down at the end of the test.
  input.queue(engine::InputEvent::touchEnd(1, {700, 300}));
  engine_->run(2, kFrame);
}

}  // namespace

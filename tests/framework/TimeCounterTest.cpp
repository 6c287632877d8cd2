/*
 * Drives a counter that ticks by coroutine-like waits on engine frames, and checks its tick count,
 * its completion callback and its text output. A test builds a counter from a callback, a length
 * in seconds, a start value and a real-time flag, starts it, then runs a fixed number of frames
 * and reads incr. Changes made while it runs take effect only at certain frames, so the frame
 * counts matter. The output cases need no engine and set the fields by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameworkTestSupport.h"
#include "framework/TimeCounter.h"

using namespace testsupport;

using namespace engine;
using Kestrum::TimeCounter;
using Format = Kestrum::TimeCounter::Format;

namespace {

// Four frames make one second, and a quarter is exact in binary, so summed frame times carry no
// rounding error into the tick checks.
constexpr float kDt = 0.25f;

class TimeCounterTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(TimeCounterTest, CountsFromStartFromForItsSecondsThenCompletes) {
  int completed = 0;
  std::vector<std::string> shown;
  auto counter = std::make_shared<TimeCounter>([&] { ++completed; }, 5.0f, 10, false);
  counter->Start();
  EXPECT_EQ(counter->incr, 10);
  engine.run(4, kDt);
  EXPECT_EQ(counter->incr, 11);
  // The text runs one ahead of the count: 11 is written as 12 seconds.
  EXPECT_EQ(counter->Output(Format::minsecs), "00 : 12");
  EXPECT_EQ(counter->resultString, "00 : 12");
  engine.run(12, kDt);
  EXPECT_EQ(counter->incr, 14);
  EXPECT_EQ(completed, 0);
  // The fifth tick takes incr from 14 to 15, the start value 10 plus the length of 5, and that
  // fires the callback.
  engine.run(4, kDt);
  EXPECT_EQ(counter->incr, 15);
  EXPECT_EQ(completed, 1);
  // Two further seconds show that the callback does not fire again.
  engine.run(8, kDt);
  EXPECT_EQ(completed, 1);
}

TEST_F(TimeCounterTest, TheRunningCounterKeepsItselfAlive) {
  bool completed = false;
  {
    // The only outside owner ends with this block, so the callback can run only if the started
    // counter holds a reference to itself.
    auto counter = std::make_shared<TimeCounter>([&] { completed = true; }, 2.0f, 0, false);
    counter->Start();
  }
  engine.run(8, kDt);
  EXPECT_TRUE(completed);
}

TEST_F(TimeCounterTest, PauseHoldsBetweenTicksAndPlusExtends) {
  bool completed = false;
  auto counter = std::make_shared<TimeCounter>([&] { completed = true; }, 2.0f, 0, false);
  counter->Start(false);  // the wait already under way still ends in a tick
  engine.run(8, kDt);
  EXPECT_EQ(counter->incr, 1);
  // Raises the length from 2 to 3 while incr is 1, which leaves two ticks to go.
  counter->Plus(1);
  counter->Play();  // seen on the next frame, then two more ticks of a second
  engine.run(8, kDt);
  EXPECT_EQ(counter->incr, 2);
  EXPECT_FALSE(completed);
  // Ninth frame since Play: one to notice it, then four for each of the two ticks.
  engine.step(kDt);
  EXPECT_EQ(counter->incr, 3);
  EXPECT_TRUE(completed);
}

TEST_F(TimeCounterTest, SpeedTwoTicksEveryFrameAndSpeedZeroHolds) {
  // The count stays far below 100, so the null callback's turn does not come.
  auto counter = std::make_shared<TimeCounter>(nullptr, 100.0f, 0, false);
  counter->Speed(2);
  counter->Start();
  engine.run(3, kDt);
  EXPECT_EQ(counter->incr, 3);
  counter->Speed(0);
  engine.run(8, kDt);
  EXPECT_EQ(counter->incr, 4);  // the wait under way ends; then it holds
  counter->Speed(1);  // seen on the next frame, then a second per tick
  engine.run(4, kDt);
  EXPECT_EQ(counter->incr, 4);
  engine.step(kDt);
  EXPECT_EQ(counter->incr, 5);
}

TEST_F(TimeCounterTest, StopEndsItWithoutCompleting) {
  bool completed = false;
  auto counter = std::make_shared<TimeCounter>([&] { completed = true; }, 2.0f, 0, false);
  counter->Start();
  engine.run(4, kDt);
  counter->Stop();
  // Three more seconds would have carried a running counter past its length of 2.
  engine.run(12, kDt);
  EXPECT_EQ(counter->incr, 1);
  EXPECT_FALSE(completed);
}

TEST_F(TimeCounterTest, RealTimeCounterRunsAtTimeScaleZeroAndGameTimeCounterWaits) {
  auto real = std::make_shared<TimeCounter>(nullptr, 10.0f, 0, true);
  auto game = std::make_shared<TimeCounter>(nullptr, 10.0f, 0, false);
  Time::setTimeScale(0);
  real->Start();
  game->Start();
  engine.run(8, kDt);
  EXPECT_EQ(real->incr, 2);
  EXPECT_EQ(game->incr, 0);
  Time::setTimeScale(0.5f);
  // Eight frames are 2 real seconds but only 1 game second at half scale, hence two ticks against
  // one.
  engine.run(8, kDt);
  EXPECT_EQ(real->incr, 4);
  EXPECT_EQ(game->incr, 1);
}

struct OutputCase {
  Format format;
  int incr;
  float seconds;
  const char* text;
};

TEST(TimeCounterOutput, WritesEachFormat) {
  // minsecs adds one before splitting, so 59 gives 60, "01 : 00", and minutes run on past 59. The
  // inverse counts down from seconds less one: 100 - 29 - 1 = 70, "01 : 10". milisces divides by
  // 1000 and drops the rest, and secs pads to two digits without cutting longer numbers.
  const std::vector<OutputCase> cases = {
      {Format::minsecs, 11, 15, "00 : 12"},
      {Format::minsecs, 59, 100, "01 : 00"},
      {Format::minsecs, 3599, 4000, "60 : 00"},
      {Format::milisces, 12345, 20000, "012"},
      {Format::milisces, 999, 2000, "000"},
      {Format::milesecesInverse, 29, 100, "01 : 10"},
      {Format::milesecesInverse, 0, 1, "00 : 00"},
      {Format::milesecesInverse, 100, 100, "00 : -01"},  // past the end
      {Format::secs, 7, 10, "07"},
      {Format::secs, 123, 200, "123"},
  };
  for (const auto& c : cases) {
    TimeCounter counter(nullptr, 0, 0, false);
    counter.incr = c.incr;
    counter.seconds = c.seconds;
    EXPECT_EQ(counter.Output(c.format), c.text) << "format " << static_cast<int>(c.format) << ", incr " << c.incr;
  }
}

}  // namespace

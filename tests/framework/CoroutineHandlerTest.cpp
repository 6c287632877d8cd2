/*
 * Steps a real Engine by hand to check the delayed, conditional, chained and looping routines of
 * CoroutineHandler, along with CoroutineStatic and FlowBehaviour. The tests start work through
 * static calls or a builder, advance frames with step, run or stepUntil, and then read counters or
 * order lists that the actions changed by reference. Frames pass just in those calls, so an
 * expectation placed before the first step checks what the starting call did by itself. Routines
 * live either on the shared handler object or on a given component, and the tests end either owner
 * to see what stops.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/FrameworkTestSupport.h"
#include "framework/CoroutineCondition.h"
#include "framework/CoroutineDelay.h"
#include "framework/CoroutineHandler.h"
#include "framework/CoroutineStatic.h"
#include "framework/FlowBehaviour.h"
#include "framework/ROL.h"

using namespace testsupport;

using namespace engine;
using Kestrum::CoroutineCondition;
using Kestrum::CoroutineDelay;
using Kestrum::CoroutineHandler;
using Kestrum::CoroutineStatic;
using Kestrum::FlowBehaviour;
using Kestrum::Sequences;

namespace {


// Eight frames make one second, so a 0.5 s wait ends on the fourth frame and a 0.25 s wait on the
// second.
constexpr float kDt = 0.125f;  // exact in binary, so times compare exactly

class CoroutineHandlerTest : public ::testing::Test {
 protected:
  // The path has to be known before a test loads a scene by name, as the first one does with
  // FwEmpty.
  CoroutineHandlerTest() { engine.scenes().addSearchPath(testsupport::dataDir()); }
  // The ROL serves here just as a component that can own routines; destroying or deactivating its
  // game object ends that owner's life.
  Component* host(const std::string& name = "host") { return GameObject::Create(name)->AddComponent<Kestrum::ROL>(); }
  Engine engine;
};

// The count goes from 0 to 1 on the first AfterWait and stays at 1 after the second and after the
// load. Four frames of 0.125 s then complete both 0.5 s waits.
TEST_F(CoroutineHandlerTest, TheHandlerIsMadeOnFirstUseOnceAndSurvivesSceneLoads) {
  EXPECT_EQ(countNamed("CoroutineHandler"), 0);
  int runs = 0;
  CoroutineHandler::AfterWait([&] { ++runs; }, 0.5f, false);
  CoroutineHandler::AfterWait([&] { ++runs; }, 0.5f, false);
  EXPECT_EQ(countNamed("CoroutineHandler"), 1);
  ASSERT_NE(CoroutineHandler::updator, nullptr);
  EXPECT_EQ(CoroutineHandler::updator->mono.get(), CoroutineHandler::Instance());
  engine.scenes().loadNow("FwEmpty");  // its routines go on across the load
  engine.run(4, kDt);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(countNamed("CoroutineHandler"), 1);
}

// A wait of zero still gives up one frame: the count is 0 when the call returns, 1 after one step,
// and three more frames do not repeat the action.
TEST_F(CoroutineHandlerTest, AfterWaitOfZeroRunsOnTheNextFrameNeverAtOnce) {
  int runs = 0;
  CoroutineHandler::AfterWait([&] { ++runs; }, 0.0f, false);
  EXPECT_EQ(runs, 0);
  engine.step(kDt);
  EXPECT_EQ(runs, 1);
  engine.run(3, kDt);
  EXPECT_EQ(runs, 1);
}

// One row of the clock table. At scale 0.5 a frame of 0.125 s adds 0.0625 s of game time, so a
// one-second game wait takes 16 frames, or 2 real seconds.
struct ClockCase {
  float timeScale;
  bool realTime;
  double firesAt;  // real seconds after the start; -1: not within 4 s
};

TEST_F(CoroutineHandlerTest, AfterWaitFollowsGameTimeOrRealTimeAtEveryTimeScale) {
  const std::vector<ClockCase> cases = {
      {1.0f, false, 1.0}, {0.5f, false, 2.0}, {0.0f, false, -1},
      {1.0f, true, 1.0},  {0.5f, true, 1.0},  {0.0f, true, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + (c.realTime ? " real time" : " game time"));
    Time::setTimeScale(c.timeScale);
    // The rows share one engine whose unscaled clock keeps running, so the start is read again for
    // each row.
    double start = engine.time().unscaledTime;
    bool fired = false;
    CoroutineHandler::AfterWait([&] { fired = true; }, 1.0f, c.realTime);
    // A negative result means that the 4 s limit passed without the action; otherwise it is a
    // moment on the unscaled clock, hence the subtraction of start.
    double at = stepUntil(engine, [&] { return fired; }, kDt, 4.0);
    EXPECT_EQ(at < 0 ? -1.0 : at - start, c.firesAt);
    // The row with game time at scale 0 leaves its wait pending. Without this call it would resume
    // in the next row and write to a fired variable that no longer exists.
    CoroutineHandler::StopAll();
  }
}

// Forty frames at scale 0 add no game time, so the full 0.5 s is still owed: three frames bring
// 0.375 s, the fourth completes it.
TEST_F(CoroutineHandlerTest, AGameTimeWaitResumesWhenTimeRunsAgain) {
  Time::setTimeScale(0);
  bool fired = false;
  CoroutineHandler::AfterWait([&] { fired = true; }, 0.5f, false);
  engine.run(40, kDt);
  EXPECT_FALSE(fired);
  Time::setTimeScale(1);
  engine.run(3, kDt);
  EXPECT_FALSE(fired);
  engine.step(kDt);
  EXPECT_TRUE(fired);
}

// The condition reads ready by reference, so changing the variable between runs is enough to
// release the second action. The first action is not run again by the later frames.
TEST_F(CoroutineHandlerTest, AConditionalActionWaitsForItsConditionAndRunsOnce) {
  bool ready = true;
  int runs = 0;
  CoroutineHandler::AfterWait([&] { ++runs; }, [&] { return ready; });
  EXPECT_EQ(runs, 0);  // tested from the next frame on, even when already true
  engine.step(kDt);
  EXPECT_EQ(runs, 1);
  ready = false;
  CoroutineHandler::AfterWait([&] { ++runs; }, [&] { return ready; });
  engine.run(5, kDt);
  EXPECT_EQ(runs, 1);
  ready = true;
  engine.run(5, kDt);
  EXPECT_EQ(runs, 2);
}

// The delay ends on frame 4, after which the condition step runs and then the 0.25 s real-time
// step. Had the steps started together, "condition" would have come first, since open is true from
// the beginning.
TEST_F(CoroutineHandlerTest, SequencesRunEachStepToItsEndBeforeTheNext) {
  std::vector<std::string> order;
  bool open = false;
  Sequences steps = {
      std::make_shared<CoroutineDelay>([&] { order.push_back("delay"); }, 0.5f, false),
      std::make_shared<CoroutineCondition>([&] { order.push_back("condition"); }, [&] { return open; }),
      std::make_shared<CoroutineDelay>([&] { order.push_back("real"); }, 0.25f, true),
  };
  open = true;  // already true, but its step only begins once the delay is over
  RoutineHandle h = CoroutineHandler::AfterWait(steps);
  steps.clear();  // the running chain keeps its steps alive
  engine.run(3, kDt);
  EXPECT_TRUE(order.empty());
  engine.step(kDt);
  EXPECT_EQ(order, std::vector<std::string>{"delay"});
  stepUntil(engine, [&] { return order.size() == 3; }, kDt, 2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"delay", "condition", "real"}));
  // These frames let the routine finish after its last action before the handle is asked.
  engine.run(2, kDt);
  EXPECT_FALSE(engine.routines().isRunning(h));
}

// The exception is logged once as an error and takes the chain with it. The second step also has a
// zero delay, so four frames would have been enough for it to run.
TEST_F(CoroutineHandlerTest, AFailingActionEndsItsChainAndLaterStepsDoNotRun) {
  LogCapture log;
  bool later = false;
  Sequences steps = {
      std::make_shared<CoroutineDelay>([] { throw std::runtime_error("boom"); }, 0.0f, false),
      std::make_shared<CoroutineDelay>([&] { later = true; }, 0.0f, false),
  };
  RoutineHandle h = CoroutineHandler::AfterWait(steps);
  engine.run(4, kDt);
  EXPECT_FALSE(later);
  EXPECT_FALSE(engine.routines().isRunning(h));
  EXPECT_EQ(log.count(LogLevel::Error, "boom"), 1);
}

// The condition is evaluated while the engine runs a frame, so its exception must be caught there:
// run returns normally, one error is logged and the action is not reached.
TEST_F(CoroutineHandlerTest, AThrowingConditionEndsItsRoutineInsteadOfTheFrame) {
  LogCapture log;
  bool ran = false;
  CoroutineHandler::AfterWait([&] { ran = true; }, []() -> bool { throw std::runtime_error("bad condition"); });
  EXPECT_NO_THROW(engine.run(3, kDt));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.count(LogLevel::Error, "bad condition"), 1);
}

// The condition is tested before the first wait, so the loop is over when the call returns and the
// handle is already not running, without a frame having passed.
TEST_F(CoroutineHandlerTest, WaitLoopWhoseConditionAlreadyHoldsDoesNothing) {
  int runs = 0;
  RoutineHandle h = CoroutineHandler::WaitLoop([&] { ++runs; }, [] { return true; }, 0.1f, false);
  EXPECT_FALSE(engine.routines().isRunning(h));
  engine.run(4, kDt);
  EXPECT_EQ(runs, 0);
}

TEST_F(CoroutineHandlerTest, WaitLoopDrainsOneItemPerIntervalThenEnds) {
  std::vector<int> pending = {1, 2, 3};
  std::vector<double> times;
  double start = engine.time().time;
  RoutineHandle h = CoroutineHandler::WaitLoop(
      [&] {
        pending.pop_back();
        times.push_back(Time::time() - start);
      },
      [&] { return pending.empty(); }, 0.1f, false);
  // Fifty frames cover 0.5 s, well past the third action at about 0.3 s, so a loop that failed to
  // stop would call pop_back on an empty vector.
  engine.run(50, 0.01f);
  ASSERT_EQ(times.size(), 3u);
  // The first action follows a full wait; each wait resumes on the first frame past its end.
  EXPECT_NEAR(times[0], 0.1, 0.015);
  // Lateness of up to one 0.01 s frame carries over into the next wait, so the tolerance grows by
  // 0.01 with each item.
  EXPECT_NEAR(times[1], 0.2, 0.025);
  EXPECT_NEAR(times[2], 0.3, 0.035);
  EXPECT_FALSE(engine.routines().isRunning(h));
}

// With no interval the loop does not give up the frame between actions: the three items are gone
// when the call returns, and the test takes no step.
TEST_F(CoroutineHandlerTest, WaitLoopOfZeroSecondsActsWithinTheCallUntilTheConditionHolds) {
  std::vector<int> pending = {1, 2, 3};
  CoroutineHandler::WaitLoop([&] { pending.pop_back(); }, [&] { return pending.empty(); }, 0.0f, false);
  EXPECT_TRUE(pending.empty());
}

// This loop would otherwise spin inside the call and the frame would never continue. It stops
// itself after some number of runs, which the test leaves open beyond being above zero, and logs
// one error.
TEST_F(CoroutineHandlerTest, WaitLoopOfZeroSecondsThatNeverSucceedsGivesUpWithAnError) {
  LogCapture log;
  long runs = 0;
  RoutineHandle h = CoroutineHandler::WaitLoop([&] { ++runs; }, [] { return false; }, 0.0f, false);
  EXPECT_FALSE(engine.routines().isRunning(h));
  EXPECT_EQ(log.count(LogLevel::Error, "WaitLoop"), 1);
  EXPECT_GT(runs, 0);
}

// Two waits of 0.25 s real time fit exactly into four frames of 0.125 s, although game time stands
// still.
TEST_F(CoroutineHandlerTest, RealTimeWaitLoopRunsAtTimeScaleZero) {
  Time::setTimeScale(0);
  int left = 2;
  CoroutineHandler::WaitLoop([&] { --left; }, [&] { return left == 0; }, 0.25f, true);
  engine.run(4, kDt);
  EXPECT_EQ(left, 0);
}

// The eight frames last 1 s, so the 0.5 s delay and the condition that is already true would both
// have fired had their owners stayed alive and active. Deactivating the object is enough to end a
// routine, as destroying it is.
TEST_F(CoroutineHandlerTest, ObjVariantsRunOnTheComponentAndEndWithIt) {
  Component* dying = host("dying");
  Component* hidden = host("hidden");
  Component* living = host("living");
  std::vector<std::string> ran;
  CoroutineHandler::AfterWait(dying, [&] { ran.push_back("dying"); }, 0.5f, false);
  CoroutineStatic::AfterWait(hidden, [&] { ran.push_back("hidden"); }, [] { return true; });
  // The loop finds the list empty, waits 0.25 s, adds its name and so fulfils its own condition
  // after one run.
  CoroutineStatic::WaitLoop(living, [&] { ran.push_back("living"); }, [&] { return !ran.empty(); }, 0.25f, true);
  EXPECT_EQ(countNamed("CoroutineHandler"), 0);  // nothing ran on the handler
  GameObject::Destroy(dying->gameObject());
  hidden->gameObject()->SetActive(false);
  engine.run(8, kDt);
  EXPECT_EQ(ran, std::vector<std::string>{"living"});
}

// The exception comes out of the starting call itself, not out of a routine in a later frame.
TEST_F(CoroutineHandlerTest, AnAbsentObjIsRefused) {
  EXPECT_THROW(CoroutineHandler::AfterWait(nullptr, [] {}, 1.0f, false), std::invalid_argument);
  EXPECT_THROW(CoroutineStatic::WaitLoop(nullptr, [] {}, [] { return true; }, 1.0f), std::invalid_argument);
}

TEST_F(CoroutineHandlerTest, StartCoroutineOnTheHandlerIgnoresTheCallersLife) {
  struct Local {
    // The pointer is a parameter and is therefore copied into the coroutine's own frame; the
    // counter it points to must outlive the routine. Waiting comes before counting, so n frames
    // give a count of n.
    static Routine Count(int* n) {
      for (;;) {
        co_await nextFrame();
        ++*n;
      }
    }
  };
  int a = 0, b = 0;
  Component* caller = host("caller");
  auto* handler = CoroutineHandler::Instance();
  // Start_Coroutine is an instance operation, but the routine always lands on the handler.
  RoutineHandle first = handler->Start_Coroutine(Local::Count(&a));
  CoroutineHandler::StartStaticCoroutine(Local::Count(&b));
  GameObject::Destroy(caller->gameObject());
  engine.run(3, kDt);
  EXPECT_EQ(a, 3);
  // Stopping by handle touches just this routine: a stays at 3 while b goes on from 3 to 5 in the
  // next two frames.
  CoroutineHandler::StopStaticCoroutine(first);
  engine.run(2, kDt);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  CoroutineHandler::StopAll();
  engine.run(2, kDt);
  EXPECT_EQ(b, 5);
}

// The three overloads are mixed here: game-time delay, condition, and real-time delay. The first
// action sets shown, which the second step waits for, so the chain can only pass in the given
// order.
TEST_F(CoroutineHandlerTest, FlowBehaviourRunsItsChainInOrderOnItsComponent) {
  Component* screen = host("screen");
  std::vector<std::string> order;
  bool shown = false;
  FlowBehaviour::Builder(screen)
      ->AfterWait([&] { order.push_back("banner"); shown = true; }, 0.25f)
      ->AfterWait([&] { order.push_back("dialog"); }, [&] { return shown; })
      ->AfterWait([&] { order.push_back("freeze"); }, 0.5f, true)
      ->Start();
  // Starting the chain does not empty the builder's list; the three steps are still there.
  EXPECT_EQ(FlowBehaviour::instance->sequences.size(), 3u);
  stepUntil(engine, [&] { return order.size() == 3; }, kDt, 3.0);
  EXPECT_EQ(order, (std::vector<std::string>{"banner", "dialog", "freeze"}));
}

// The first step fires at 0.25 s and the second is due at 1.25 s. The component goes at 0.5 s, and
// the remaining 1.5 s would have been ample for the second step.
TEST_F(CoroutineHandlerTest, FlowBehaviourChainEndsWithItsComponent) {
  Component* screen = host("screen");
  std::vector<std::string> order;
  FlowBehaviour::Builder(screen)
      ->AfterWait([&] { order.push_back("first"); }, 0.25f)
      ->AfterWait([&] { order.push_back("second"); }, 1.0f)
      ->Start();
  engine.run(4, kDt);
  GameObject::Destroy(screen->gameObject());
  engine.run(12, kDt);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
}

// The shared instance points to the builder made last, yet steps added through an earlier pointer
// go to that builder's own list. Just the first is started, so "b" does not appear.
TEST_F(CoroutineHandlerTest, TwoBuildersEachKeepTheirOwnChain) {
  Component* a = host("a");
  Component* b = host("b");
  std::vector<std::string> order;
  auto first = FlowBehaviour::Builder(a);
  auto second = FlowBehaviour::Builder(b);
  first->AfterWait([&] { order.push_back("a"); }, 0.0f);
  second->AfterWait([&] { order.push_back("b"); }, 0.0f);
  EXPECT_EQ(FlowBehaviour::instance, second);
  EXPECT_EQ(first->sequences.size(), 1u);
  EXPECT_EQ(second->sequences.size(), 1u);
  first->Start();
  engine.run(2, kDt);
  EXPECT_EQ(order, std::vector<std::string>{"a"});
}

}  // namespace

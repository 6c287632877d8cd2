/*
 * Checks the repeating actions that CoroutineHandler keeps in groups by interval. DoUpdate adds an
 * action to the group of its interval, starting one routine for the group if needed; RemoveUpdate
 * takes out one matching entry, and the group ends with its last entry or through StopUpdate. The
 * tests count ticks over a fixed number of frames and compare them before and after a change.
 */
#include <gtest/gtest.h>

#include "support/FrameworkTestSupport.h"
#include "framework/CoroutineHandler.h"

using namespace testsupport;

using namespace engine;
using Kestrum::CoroutineHandler;

namespace {

// Frames of 1/16 s (seven or eight physics steps of 1/120 s each), exact in binary.
constexpr float kDt = 0.0625f;

struct Counter {
  int ticks = 0;
  void Tick() { ++ticks; }
};

// A plain function has no object to count in, so its counter is global and SetUp resets it before
// each test.
int g_freeTicks = 0;
void FreeTick() { ++g_freeTicks; }

class KestrelUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override { g_freeTicks = 0; }
  // Counts the routines of the whole engine, so the tests compare two readings instead of
  // expecting a fixed number.
  size_t routines() { return engine.routines().count(); }
  Engine engine;
};

TEST_F(KestrelUpdateTest, ActionsOfOneIntervalShareATickAndRemovingTheLastStopsIt) {
  Counter a, b;
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.25f);
  size_t withGroup = routines();
  CoroutineHandler::DoUpdate(&b, &Counter::Tick, 0.25f);
  EXPECT_EQ(routines(), withGroup);  // one routine per interval
  engine.run(16, kDt);
  EXPECT_GT(a.ticks, 2);
  EXPECT_EQ(a.ticks, b.ticks);

  CoroutineHandler::RemoveUpdate(&a, &Counter::Tick, 0.25f);
  int aBefore = a.ticks, bBefore = b.ticks;
  engine.run(16, kDt);
  EXPECT_EQ(a.ticks, aBefore);
  EXPECT_GT(b.ticks, bBefore);

  // With b gone the group is empty: its routine ends, which brings the count one below the reading
  // taken while the group ran.
  CoroutineHandler::RemoveUpdate(&b, &Counter::Tick, 0.25f);
  EXPECT_FALSE(CoroutineHandler::updator->HasUpdate(0.25f));
  EXPECT_EQ(routines(), withGroup - 1);
  // Read again because b went on ticking during the frames after a was removed.
  bBefore = b.ticks;
  engine.run(16, kDt);
  EXPECT_EQ(b.ticks, bBefore);
}

TEST_F(KestrelUpdateTest, EachTickWaitsAPhysicsStepAndThenTheIntervalOfGameTime) {
  Counter a;
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.5f);
  // The first physics step is in frame 1, at 1/120 s; half a second later is frame 9.
  engine.run(8, kDt);
  EXPECT_EQ(a.ticks, 0);
  engine.step(kDt);
  EXPECT_EQ(a.ticks, 1);
  Time::setTimeScale(0);  // no physics step, no game time: the group stands still
  engine.run(80, kDt);
  EXPECT_EQ(a.ticks, 1);
  // The next physics step is at 68/120 s, so the second tick is due just after 1.066 s of game
  // time. Eight more frames reach only 1.0625 s, and ten are enough.
  Time::setTimeScale(1);
  engine.run(8, kDt);
  EXPECT_EQ(a.ticks, 1);
  engine.run(2, kDt);
  EXPECT_EQ(a.ticks, 2);
}

TEST_F(KestrelUpdateTest, IntervalsAreSeparateGroupsAndStopUpdateEndsOne) {
  Counter fast, slow;
  int keyed = 0;
  // Just the address matters: a lambda cannot be compared with another, so &key identifies the
  // entry when it is added and when it is removed.
  int key = 0;
  CoroutineHandler::DoUpdate(&fast, &Counter::Tick, 0.125f);
  CoroutineHandler::DoUpdate(&slow, &Counter::Tick, 1.0f);
  CoroutineHandler::DoUpdate(&key, [&] { ++keyed; }, 1.0f);
  CoroutineHandler::DoUpdate(&FreeTick, 1.0f);
  engine.run(40, kDt);
  EXPECT_GT(fast.ticks, slow.ticks);
  EXPECT_EQ(slow.ticks, keyed);
  EXPECT_EQ(slow.ticks, g_freeTicks);

  // Two entries leave the 1 s group while slow stays in it, so that group must go on; the 0.125 s
  // group is dropped as a whole.
  CoroutineHandler::RemoveUpdate(&key, 1.0f);
  CoroutineHandler::RemoveUpdate(&FreeTick, 1.0f);
  CoroutineHandler::StopUpdate(0.125f);
  int fastBefore = fast.ticks, keyedBefore = keyed, freeBefore = g_freeTicks, slowBefore = slow.ticks;
  engine.run(40, kDt);
  EXPECT_EQ(fast.ticks, fastBefore);
  EXPECT_EQ(keyed, keyedBefore);
  EXPECT_EQ(g_freeTicks, freeBefore);
  EXPECT_GT(slow.ticks, slowBefore);
}

// Six frames are 0.375 s, room for one tick of 0.25 s. Duplicates are kept as separate entries,
// and one removal takes out one of them, so the group still exists afterwards.
TEST_F(KestrelUpdateTest, AnActionAddedTwiceRunsTwicePerTickAndIsRemovedOneAtATime) {
  Counter a;
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.25f);
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.25f);
  engine.run(6, kDt);
  EXPECT_EQ(a.ticks, 2);  // one tick, the action twice
  CoroutineHandler::RemoveUpdate(&a, &Counter::Tick, 0.25f);
  EXPECT_TRUE(CoroutineHandler::updator->HasUpdate(0.25f));
  int before = a.ticks;
  engine.run(10, kDt);
  EXPECT_EQ(a.ticks - before, 2);  // two ticks in these frames, each now running it once
}

// Three misses: the right interval with another object, the right object with another interval,
// and an interval that has no group. The registered action keeps ticking.
TEST_F(KestrelUpdateTest, RemovingAnUnknownActionOrIntervalChangesNothing) {
  Counter a, other;
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.25f);
  CoroutineHandler::RemoveUpdate(&other, &Counter::Tick, 0.25f);
  CoroutineHandler::RemoveUpdate(&a, &Counter::Tick, 0.5f);
  CoroutineHandler::StopUpdate(2.0f);
  engine.run(6, kDt);
  EXPECT_GT(a.ticks, 0);
}

// The group's routine runs on the handler's object, so destroying that object stops the ticks
// without any RemoveUpdate.
TEST_F(KestrelUpdateTest, TheGroupsEndWithTheHandler) {
  Counter a;
  CoroutineHandler::DoUpdate(&a, &Counter::Tick, 0.25f);
  engine.run(6, kDt);
  int before = a.ticks;
  GameObject::Destroy(CoroutineHandler::Instance()->gameObject());
  engine.run(12, kDt);
  EXPECT_EQ(a.ticks, before);
}

}  // namespace

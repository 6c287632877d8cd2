/*
 * Checks coroutines and named timed calls that belong to a component: when their waits end, how a
 * parent routine and its child follow each other, and what ends them early. Each test makes its
 * own engine and a Probe as owner, starts the work on the probe and then advances whole frames.
 * Routines report through a raw pointer to a Recorder or counter in the test body, which must stay
 * alive for as long as the engine may still resume them.
 */
#include <gtest/gtest.h>

#include "support/CoreProbes.h"

using namespace testsupport;

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Recorder {
  std::vector<std::string> events;
  // Stays negative until a wait has ended.
  double at = -1;
};

Routine waitGame(Recorder* r, float seconds) {
  co_await waitSeconds(seconds);
  // The unscaled clock is read after the game-time wait too, so both kinds of wait can be compared
  // with the same real seconds.
  r->at = Time::unscaledTime();
  r->events.push_back("done");
}

Routine waitReal(Recorder* r, float seconds) {
  co_await waitSecondsRealtime(seconds);
  r->at = Time::unscaledTime();
  r->events.push_back("done");
}

Routine child(Recorder* r) {
  r->events.push_back("child start");
  co_await nextFrame();
  r->events.push_back("child end");
}

Routine parent(Recorder* r) {
  r->events.push_back("parent start");
  co_await child(r);
  r->events.push_back("parent end");
}

Routine failing(Recorder* r) {
  r->events.push_back("before");
  co_await nextFrame();
  throw std::runtime_error("boom");
}

// Never ends by itself. It records before it waits, so starting it already gives one tick and each
// later frame adds one.
Routine counting(Recorder* r) {
  for (;;) {
    r->events.push_back("tick");
    co_await nextFrame();
  }
}

Routine untilFlag(Recorder* r, bool* flag) {
  // The condition copies the pointer and not the flag, so it sees a change the test makes later.
  co_await waitUntil([flag] { return *flag; });
  r->events.push_back("flag");
}

TEST(Routines, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
  struct Case {
    float scale;
    bool real;
    double expectedAt;  // real seconds at which a 1 s wait ends; < 0: never within 3 s
  };
  // A wait of 1 s in game time takes 2 real seconds at half speed and never ends at scale 0, while
  // a real-time wait takes 1 s at either scale.
  for (Case c : {Case{1.0f, false, 1.0}, Case{0.5f, false, 2.0}, Case{0.0f, false, -1}, Case{0.0f, true, 1.0},
                 Case{0.5f, true, 1.0}}) {
    Engine e;
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    Time::setTimeScale(c.scale);
    Recorder r;
    p->StartCoroutine(c.real ? waitReal(&r, 1.0f) : waitGame(&r, 1.0f));
    e.runFor(3.0f, kFrame);
    if (c.expectedAt < 0) {
      EXPECT_TRUE(r.events.empty()) << "scale " << c.scale;
    } else {
      ASSERT_EQ(r.events.size(), 1u) << "scale " << c.scale << " real " << c.real;
      // Waits end only on a frame, so the result may be up to a frame late. The extra half frame
      // allows for rounding.
      EXPECT_NEAR(r.at, c.expectedAt, 1.5 * kFrame) << "scale " << c.scale << " real " << c.real;
    }
  }
}

TEST(Routines, StartRunsToTheFirstWaitAndAZeroWaitEndsOnALaterFrame) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  Recorder r;
  p->StartCoroutine(parent(&r));
  // Both entries are there before any step: starting the parent runs straight into the child, up
  // to the child's first wait.
  EXPECT_EQ(r.events, (std::vector<std::string>{"parent start", "child start"}));
  e.step(kFrame);
  EXPECT_EQ(r.events, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

  Recorder z;
  p->StartCoroutine(waitGame(&z, 0.0f));
  EXPECT_TRUE(z.events.empty());
  e.step(kFrame);
  EXPECT_EQ(z.events.size(), 1u);
}

TEST(Routines, StopAndDeactivationEndRoutinesAndAFailureEndsOnlyItsRoutine) {
  Engine e;
  GameObject* go = GameObject::Create("p");
  auto* p = go->AddComponent<Probe>();
  Recorder ticks, bad;
  RoutineHandle h = p->StartCoroutine(counting(&ticks));
  p->StartCoroutine(failing(&bad));
  e.run(3, kFrame);
  // One tick at the start and one for each of the three frames. The other routine's exception in
  // between neither stops this one nor escapes from run.
  EXPECT_EQ(ticks.events.size(), 4u);
  EXPECT_EQ(bad.events, std::vector<std::string>{"before"});
  p->StopCoroutine(h);
  e.run(2, kFrame);
  EXPECT_EQ(ticks.events.size(), 4u);

  Recorder more;
  p->StartCoroutine(counting(&more));
  go->SetActive(false);
  go->SetActive(true);  // reactivation does not bring a stopped routine back
  e.run(3, kFrame);
  // The one tick was written by StartCoroutine itself, as no frame passed before the object was
  // switched off.
  EXPECT_EQ(more.events.size(), 1u);
}

TEST(Routines, DestroyingTheOwnerEndsItsRoutines) {
  Engine e;
  GameObject* go = GameObject::Create("p");
  auto* p = go->AddComponent<Probe>();
  Recorder r;
  bool flag = false;
  p->StartCoroutine(untilFlag(&r, &flag));
  GameObject::Destroy(go);
  e.step(kFrame);
  // Raised only after the owner is gone, so a routine that had survived would now record its
  // entry.
  flag = true;
  e.run(2, kFrame);
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(e.routines().count(), 0u);
}

// Wants three steps in all, one more than the first frame of the test below provides, so it is
// still waiting when time stops.
Routine fixedWaiter(int* steps) {
  for (int i = 0; i < 3; ++i) {
    co_await waitFixedStep();
    ++*steps;
  }
}

TEST(Routines, FixedStepWaitsResumeAfterEachPhysicsStep) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  int steps = 0;
  p->StartCoroutine(fixedWaiter(&steps));
  e.step(1.0f / 60);  // two physics steps
  EXPECT_EQ(steps, 2);
  // Stopped time brings no physics steps, so the third wait has to stay pending however many
  // frames pass.
  Time::setTimeScale(0);
  e.run(5, 1.0f / 60);
  EXPECT_EQ(steps, 2);
}

TEST(TimedCalls, InvokeRepeatCancelAndUnknownNames) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  p->InvokeRepeating("Tick", 0.0f, 1.0f);
  e.step(kFrame);
  EXPECT_EQ(p->value, 1);  // first call at once
  e.runFor(2.0f, kFrame);
  // The call at once is followed by one after each of the two seconds, which makes three.
  EXPECT_EQ(p->value, 3);
  EXPECT_TRUE(p->IsInvoking("Tick"));
  p->CancelInvoke();
  e.runFor(2.0f, kFrame);
  EXPECT_EQ(p->value, 3);
  EXPECT_THROW(p->Invoke("NoSuchMethod", 1.0f), std::invalid_argument);
  EXPECT_THROW(p->Invoke("Add", 1.0f), std::invalid_argument);  // takes an argument
}

TEST(TimedCalls, FollowGameTimeAndDieWithTheirOwner) {
  Engine e;
  GameObject* go = GameObject::Create("p");
  auto* p = go->AddComponent<Probe>();
  Time::setTimeScale(0.5f);
  p->Invoke("Tick", 1.0f);
  // At half speed these 1.5 s are 0.75 s of game time, short of the delay of 1 s. The next 0.6 s
  // bring it to 1.05 s and the call is made.
  e.runFor(1.5f, kFrame);
  EXPECT_EQ(p->value, 0);
  e.runFor(0.6f, kFrame);
  EXPECT_EQ(p->value, 1);
  // Left pending on purpose when the owner is destroyed. From then on p dangles, so only the
  // engine's count is checked.
  p->Invoke("Tick", 0.1f);
  GameObject::Destroy(go);
  e.runFor(1.0f, kFrame);
  EXPECT_EQ(e.timedCalls().count(), 0u);
}

}  // namespace

namespace {

Routine zeroChild(Recorder* r) {
  co_await waitSeconds(0.0f);
  r->events.push_back("child " + std::to_string(Time::frameCount()));
}

Routine waitingParent(Recorder* r) {
  co_await zeroChild(r);
  r->events.push_back("parent " + std::to_string(Time::frameCount()));
}

TEST(Routines, AParentGoesOnInTheFrameItsChildEnds) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  Recorder r;
  p->StartCoroutine(waitingParent(&r));
  e.step(kFrame);
  // Both entries carry the same frame number: the parent is resumed in the frame that ends its
  // child, not one later.
  EXPECT_EQ(r.events, (std::vector<std::string>{"child 1", "parent 1"}));
}

Routine throwingCondition(Recorder* r) {
  // Here the condition throws and not the routine's body, so the failure arises while the engine
  // tests whether the wait is over.
  co_await waitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
  r->events.push_back("after");
}

TEST(Routines, AThrowingConditionEndsOnlyItsRoutine) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  Recorder r, ticks;
  p->StartCoroutine(throwingCondition(&r));
  p->StartCoroutine(counting(&ticks));
  EXPECT_NO_THROW(e.run(3, kFrame));
  EXPECT_TRUE(r.events.empty());
  // The first tick plus three frames: a routine started after the failing one misses none of its
  // turns.
  EXPECT_EQ(ticks.events.size(), 4u);
}

}  // namespace

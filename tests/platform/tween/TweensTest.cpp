/*
 * Checks the tween system by making tweens on a transform, an image or a plain float, stepping the
 * engine in fixed frames and comparing the values reached. Each maker returns a Tween handle whose
 * setters chain, and the handle can later pause, restart or kill the tween or tell its state. The
 * tweens advance inside the engine's frame, so a new one changes nothing until the next step.
 * Covered are easing, time scale, delays, loops, killing, destroyed targets and callbacks that
 * change the set of tweens while it is being run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/io/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

// Frames of 1/8 s: exact in binary, so positions after n frames compare exactly.
constexpr float kDt = 0.125f;

// Members initialise in the order they are declared: the engine has to exist before go is created,
// and go before t is read from it.
class TweensTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("cam");
  Transform* t = go->transform();
};

// One unit a frame: 4 after four frames, 7 after seven with the callback still silent, and 8 on
// the eighth, which also removes the tween.
TEST_F(TweensTest, LinearMoveCoversItsDurationFromTheNextFrameAndCompletesOnce) {
  int completed = 0;
  Tweens::LocalMove(t, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));  // nothing moves before the first frame
  engine.run(4, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
  engine.run(3, kDt);
  EXPECT_EQ(completed, 0);
  engine.step(kDt);
  EXPECT_EQ(t->localPosition(), Vector3(8, 0, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::get().count(), 0);  // removed once complete
  engine.run(4, kDt);
  EXPECT_EQ(completed, 1);
}

// No ease is set here. At half time a linear curve would give 2 and an in-quad 1, so 3 singles out
// the out-quad.
TEST_F(TweensTest, DefaultEaseIsOutQuad) {
  Tweens::LocalMove(t, {0, 0, 4}, 1.0f);
  engine.run(4, kDt);
  EXPECT_FLOAT_EQ(t->localPosition().z, 3.0f);  // 4 * (1 - (1 - 0.5)^2)
}

struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5
};

// The ends are compared exactly, because a finished tween must land on its end value without a
// rounding error; midpoints get a tolerance. Each in-out curve listed is symmetric about its
// middle and so passes through 0.5.
TEST(Ease, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  const std::vector<EaseCase> cases = {
      {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},    {Ease::InOutSine, 0.5f},     {Ease::OutBounce, 0.765625f},
      {Ease::InBounce, 0.234375f}, {Ease::InOutBounce, 0.5f},   {Ease::InOutBack, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  }
  // Out-back overshoots its end on the way and settles back; in-back dips below the start.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  // Times outside 0..1 are clamped. Without that, the out-quad formula would give 1 - (1 - 2)^2 =
  // 0 at time 2 instead of 1.
  EXPECT_EQ(Evaluate(Ease::OutQuad, -1.0f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::OutQuad, 2.0f), 1.0f);
}

// SetUpdate(true) puts the scale tween on real time, so it finishes while the game stands still.
// The move then needs its full four frames once the scale is back at 1: time spent at zero is not
// made up.
TEST_F(TweensTest, AtTimeScaleZeroGameTimeTweensStandStillAndIndependentOnesFinish) {
  GameObject* other = GameObject::Create("label");
  bool gameDone = false, realDone = false;
  Tweens::LocalMove(t, {1, 0, 0}, 0.5f).OnComplete([&] { gameDone = true; });
  Tweens::Scale(other->transform(), {2, 2, 2}, 0.5f).SetUpdate(true).OnComplete([&] { realDone = true; });
  Time::setTimeScale(0);
  engine.run(8, kDt);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(other->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(gameDone);
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
  Time::setTimeScale(1);
  engine.run(4, kDt);
  EXPECT_TRUE(gameDone);
  EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
}

// Eight frames are one real second but half a second of game time, hence x = 0.5; sixteen frames
// finish the one-second move.
TEST_F(TweensTest, AtHalfTimeScaleAGameTimeTweenTakesTwiceTheRealTime) {
  Time::setTimeScale(0.5f);
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  engine.run(8, kDt);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
  EXPECT_TRUE(tw.IsPlaying());
  engine.run(8, kDt);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(t->localPosition().x, 1.0f);
}

// Kill returns how many tweens it stopped, here the move and the rotation of t. Two frames of the
// 8-unit move leave x at 2, and the tween on the other object runs on to its end.
TEST_F(TweensTest, KillWithoutCompletingLeavesTheValueWhereItIsAndSkipsOnComplete) {
  GameObject* other = GameObject::Create("other");
  int completed = 0;
  Tweens::LocalMove(t, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Tweens::LocalRotate(t, {0, 90, 0}, 1.0f).OnComplete([&] { ++completed; });
  Tween untouched = Tweens::LocalMove(other->transform(), {1, 1, 1}, 1.0f);
  engine.run(2, kDt);
  EXPECT_EQ(Tweens::Kill(t), 2);
  Vector3 held = t->localPosition();
  EXPECT_EQ(held, Vector3(2, 0, 0));
  engine.run(10, kDt);
  EXPECT_EQ(t->localPosition(), held);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::get().count(t), 0);
  EXPECT_FALSE(untouched.IsActive());  // it simply completed
  EXPECT_EQ(other->transform()->localPosition(), Vector3(1, 1, 1));
}

// With true as second argument, Kill writes the end value and runs OnComplete before it returns.
// The later frames show that the callback does not come again.
TEST_F(TweensTest, KillCompletingJumpsToTheEndAndRunsOnComplete) {
  int completed = 0;
  Tweens::LocalMove(t, {8, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  engine.step(kDt);
  EXPECT_EQ(Tweens::Kill(t, true), 1);
  EXPECT_EQ(t->localPosition(), Vector3(8, 0, 0));
  EXPECT_EQ(completed, 1);
  engine.run(2, kDt);
  EXPECT_EQ(completed, 1);
}

// One tween targets the transform and the other the image, yet both are counted and killed through
// the object that owns them.
TEST_F(TweensTest, KillingASceneObjectReachesTheTweensOfItsComponents) {
  auto* image = go->AddComponent<Image>();
  Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
  Tweens::Fade(image, 0.0f, 1.0f);
  EXPECT_EQ(Tweens::get().count(go), 2);
  EXPECT_EQ(Tweens::Kill(go), 2);
  EXPECT_EQ(Tweens::get().count(), 0);
}

TEST_F(TweensTest, TweenOfADestroyedTargetDiesSilently) {
  LogCapture log;
  bool completed = false;
  float value = 0;
  GameObject* holder = GameObject::Create("holder");
  Tween move = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  // A tween over a getter and a setter has no target of its own; passing holder ties its life to
  // that object, so the setter is no longer called once holder is destroyed.
  Tween number = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f, holder);
  engine.step(kDt);
  GameObject::Destroy(go);
  GameObject::Destroy(holder);
  EXPECT_FALSE(move.IsActive());  // already absent while destruction is pending
  engine.run(10, kDt);
  EXPECT_FALSE(completed);
  EXPECT_LT(value, 10.0f);
  EXPECT_EQ(Tweens::get().count(), 0);
  move.Kill(true);  // a call on a dead tween does nothing
  move.Restart();
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.lines().empty());
}

// The delay takes two frames, and the start value is read after it. Half of the half-second move
// then lies midway between 2 and 4, at 3; a start read at creation would have given 2.
TEST_F(TweensTest, DelayWaitsOnTheTweensClockAndTheStartValueIsReadWhenItBegins) {
  Tween tw = Tweens::LocalMove(t, {0, 4, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  engine.step(kDt);
  t->setLocalPosition({0, 2, 0});  // moved during the delay: the tween starts from here
  engine.step(kDt);
  EXPECT_EQ(t->localPosition(), Vector3(0, 2, 0));
  engine.run(2, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(0, 3, 0));
  EXPECT_TRUE(tw.IsPlaying());
  engine.run(2, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(0, 4, 0));
  EXPECT_FALSE(tw.IsActive());
}

// With a duration of zero, the tween completes in the very frame its delay runs out: two frames of
// 1/8 s once time moves again.
TEST_F(TweensTest, DelayOfAGameTimeTweenStandsStillAtTimeScaleZero) {
  bool done = false;
  Tweens::LocalMove(t, {1, 0, 0}, 0.0f).SetDelay(0.25f).OnComplete([&] { done = true; });
  Time::setTimeScale(0);
  engine.run(10, kDt);
  EXPECT_FALSE(done);
  Time::setTimeScale(1);
  engine.run(2, kDt);
  EXPECT_TRUE(done);
}

// Angles about y in degrees. A halfwayY of 180 marks the case whose midpoint is not checked.
struct RotateCase {
  float fromY, toY, halfwayY;
};

TEST_F(TweensTest, LocalRotateTakesTheShortWayRound) {
  const std::vector<RotateCase> cases = {
      {350, 10, 0},    // across 0, not back through 180
      {10, 350, 0},
      {0, 270, 315},   // -90, not +270
      {90, -90, 180},  // half a turn: either way is as short; it must still end exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toY);
    t->setLocalEulerAngles({0, c.fromY, 0});
    Tweens::LocalRotate(t, {0, c.toY, 0}, 1.0f).SetEase(Ease::Linear);
    engine.run(4, kDt);
    // From 90 to -90 the turn may pass through 0 or through 180, so just its end is compared.
    if (c.halfwayY != 180) {
      // DeltaAngle measures around the circle, so a reading just under 360 still counts as close
      // to 0.
      EXPECT_NEAR(Mathf::DeltaAngle(t->localEulerAngles().y, c.halfwayY), 0.0f, 1e-3f);
    }
    engine.run(4, kDt);
    // Compared as rotations, because the same turn can be read back as different Euler angles,
    // such as -90 and 270.
    EXPECT_TRUE(Approximately(t->localRotation(), Euler(0, c.toY, 0)));
  }
}

TEST_F(TweensTest, LocalRotateOfSeveralAxesEndsAtTheGivenEulerAngles) {
  t->setLocalEulerAngles({10, 20, 30});
  Tweens::LocalRotate(t, {0, -90, -45}, 0.5f);
  engine.run(4, kDt);
  EXPECT_TRUE(Approximately(t->localRotation(), Euler(0, -90, -45)));
}

TEST_F(TweensTest, FadeChangesOnlyTheAlphaAndKeepsItInRange) {
  auto* image = go->AddComponent<Image>();
  image->color = Color::rgba(0.2f, 0.4f, 0.6f, 0.0f);
  Tweens::Fade(image, 1.0f, 0.5f).SetEase(Ease::Linear);
  engine.run(2, kDt);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_EQ(image->color.r, 0.2f);
  engine.run(2, kDt);
  EXPECT_EQ(image->color.a, 1.0f);
  // An overshooting curve does not push the alpha past 1.
  image->color.a = 0.0f;
  Tweens::Fade(image, 1.0f, 1.0f).SetEase(Ease::OutBack);
  float highest = 0;
  // The overshoot shows up midway and is gone by the end, so the alpha is sampled after each frame
  // instead of once at the finish.
  for (int i = 0; i < 8; ++i) {
    engine.step(kDt);
    highest = std::max(highest, image->color.a);
  }
  EXPECT_EQ(highest, 1.0f);
}

// Each loop takes two frames: 1 to 3, then back through 2 to 1. OnComplete stays silent at the
// turn and runs after the second loop.
TEST_F(TweensTest, YoyoLoopsComeBackAndCompleteOnceAfterTheLast) {
  int completed = 0;
  Tweens::Scale(t, {3, 3, 3}, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
  engine.run(2, kDt);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(completed, 0);
  engine.step(kDt);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  engine.step(kDt);
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(completed, 1);
}

// Forty frames are five seconds, or twenty rounds of the quarter-second move.
TEST_F(TweensTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween tw = Tweens::LocalMove(t, {1, 0, 0}, 0.25f).SetLoops(-1).OnComplete([&] { completed = true; });
  engine.run(40, kDt);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tw.IsPlaying());
}

// SetAutoKill(false) keeps the finished tween in the system, so its handle stays active and can
// restart it. Restart puts the start value back at once and plays on without a call to Play.
TEST_F(TweensTest, PausedTweenHoldsAndRestartGoesBackToTheStart) {
  Tween tw = Tweens::LocalMove(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  engine.step(kDt);
  tw.Pause();
  engine.run(4, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
  tw.Play();
  engine.run(3, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_TRUE(tw.IsActive());  // kept for a restart
  tw.Restart();
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
  engine.run(2, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
}

// The first move has zero duration and completes in the first step. Its callback kills a tween
// that has not had its turn in that pass, so that object stays at 0, and adds one that waits for
// the next step. Changing the set of tweens from a callback must therefore not upset the pass
// under way.
TEST_F(TweensTest, TweensMadeOrKilledInsideOnCompleteAreSafe) {
  GameObject* a = GameObject::Create("a");
  std::vector<std::string> order;
  Tween second;
  Tweens::LocalMove(t, {1, 0, 0}, 0.0f).OnComplete([&] {
    order.push_back("first");
    Tweens::Kill(a->transform());  // a tween later in the same pass
    second = Tweens::LocalMove(t, {2, 0, 0}, 0.0f).OnComplete([&] { order.push_back("second"); });
  });
  Tweens::LocalMove(a->transform(), {5, 0, 0}, 1.0f);
  engine.step(kDt);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 0, 0));
  engine.step(kDt);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
}

// Tweens are applied in the order they were made, so the second one writes last and its value is
// what remains.
TEST_F(TweensTest, TheLaterOfTwoTweensOnOneValueWinsEachFrame) {
  Tweens::LocalMove(t, {1, 0, 0}, 0.5f);
  Tweens::LocalMove(t, {-1, 0, 0}, 0.5f);
  engine.run(4, kDt);
  EXPECT_EQ(t->localPosition(), Vector3(-1, 0, 0));
}

// The exception must not leave engine.step: the tween is dropped and the exception's text is
// logged once as an error.
TEST_F(TweensTest, AFailingSetterKillsItsTweenWithAnError) {
  LogCapture log;
  Tween tw = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("no such value"); }, 1.0f, 1.0f);
  engine.step(kDt);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(log.count(LogLevel::Error, "no such value"), 1);
}

// The refusal comes from the call itself, where the mistake was made, and not from a later frame.
TEST_F(TweensTest, MakersRefuseAnAbsentTarget) {
  EXPECT_THROW(Tweens::LocalMove(nullptr, {}, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::Fade(nullptr, 0, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::To(nullptr, [](float) {}, 1, 1), std::invalid_argument);
}

// A plain TEST under its own suite name: the fixture would add an Engine of its own, and
// googletest does not let TEST and TEST_F share a suite. While the second engine lives, get()
// returns its system; when it goes, the first one is current again.
TEST(TweensPerEngine, EachEngineHasItsOwnSystem) {
  Engine first;
  Tweens& a = Tweens::get();
  EXPECT_EQ(&a, &Tweens::get());
  EXPECT_EQ(first.system<Tweens>(), &a);
  {
    Engine second;
    EXPECT_NE(&Tweens::get(), &a);
  }
  EXPECT_EQ(&Tweens::get(), &a);
}

}  // namespace

// Stunt rolls: the roll trigger's decisions and cut-away, and the barrel roller driving the real
// car body's angles, on the two raised roll triggers of the track.
#include <gtest/gtest.h>

#include "support/CarTrackFixture.h"
#include "gameplay/BarrelRoller.h"
#include "gameplay/RollTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/vehicle/CarCamera.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::Mathf::DeltaAngle;
using engine::Time;

// The speed bands exclude their ends. Strictly between 40 and 60 gives one turn, strictly between
// 60 and 70 gives two, and the other speeds in the list, including exactly 40, 60 and 70, give
// three.
TEST(RollCount, GrowsWithSpeedBetweenStrictBounds) {
  struct Case { float v; int turns; };
  for (Case c : {Case{39.9f, 3}, Case{40, 3}, Case{40.01f, 1}, Case{50, 1}, Case{59.99f, 1}, Case{60, 3},
                 Case{60.01f, 2}, Case{65, 2}, Case{69.99f, 2}, Case{70, 3}, Case{120, 3}})
    EXPECT_EQ(RollTrigger::FindRollCountByVelocity(c.v), c.turns) << c.v;
}

TEST(RollTurns, EndUprightOnTheLastTurn) {
  using A = RollAxies;
  using D = RollDirection;
  // The angle is the raw reading, and start is the value it is adjusted to before rolling. The
  // turn index counts from 0, so the last turn is loops - 1.
  struct Case { A axis; D dir; float angle; int turn; int loops; float start; float end; };
  // On X and Z an earlier turn adds or takes a full 360 from the start, while the last one stops
  // at an upright angle. From 30 to the left with three loops, turn 0 ends at 30 + 360 = 390 but
  // turn 2 ends at 360; from 200 to the right, turn 0 of two ends at -160 and turn 1 at 0.
  for (Case c : {
           Case{A::Z, D::Left, 350, 0, 1, 1, 360},    // banked past 90: counted from 1
           Case{A::Z, D::Left, 30, 0, 3, 30, 390},    // an earlier turn is a full turn
           Case{A::Z, D::Left, 30, 2, 3, 30, 360},
           Case{A::Z, D::Right, 2, 0, 1, 359, 0},     // below 90: counted from 359
           Case{A::X, D::Right, 200, 1, 2, 200, 0},
           Case{A::X, D::Right, 200, 0, 2, 200, -160},
           Case{A::X, D::Neutral, 20, 0, 1, 20, 20},
           Case{A::Y, D::Left, 100, 0, 1, 100, 460},  // Y is not adjusted
           Case{A::Y, D::Right, 100, 0, 1, 100, 300},
           Case{A::Y, D::Neutral, 100, 0, 1, 100, 200},
           Case{A::Y, D::Right, 100, 0, 2, 100, 460},
       }) {
    // The adjusted start, not the raw angle, is passed on to turnEnd, so the second check depends
    // on the first.
    const float start = BarrelRoller::rollStart(c.axis, c.dir, c.angle);
    EXPECT_FLOAT_EQ(start, c.start) << static_cast<int>(c.axis) << " " << static_cast<int>(c.dir) << " " << c.angle;
    EXPECT_FLOAT_EQ(BarrelRoller::turnEnd(c.axis, c.dir, start, c.turn, c.loops), c.end)
        << static_cast<int>(c.axis) << " " << static_cast<int>(c.dir) << " " << c.angle << " turn " << c.turn;
  }
}

// Fixture that coasts the real car into the raised roll triggers and watches the roller, the
// vehicle camera and the praise sounds. enterFirst() returns once the trigger has logged its
// request, so a test begins with the roll just decided. Roll lengths are measured in game time,
// because the cut-away slows the clock and frame counts would not match them.
class StuntRollTest : public CarTrack {
 protected:
  // The work is in a separate method because two tests load the track again halfway through, and
  // every cached pointer must then be looked up anew.
  void SetUp() override { loadRolls(); }
  /// Loads the track afresh and looks up the pieces of the roll tests.
  void loadRolls() {
    loadTrack();
    roller = car->GetComponent<BarrelRoller>();
    first = find("Roller")->GetComponent<RollTrigger>();
    second = find("Roller2")->GetComponent<RollTrigger>();
    rig = find("RCCCamera")->GetComponent<engine::CarCamera>();
    // Whether this camera is enabled shows if the cut-away has taken over the view.
    rigCamera = rig->camera();
    brilliant = find("briliant_Audio")->GetComponent<engine::AudioSource>();
    excellent = find("excelent_Audio")->GetComponent<engine::AudioSource>();
  }
  /// Coasts the car into the first roll trigger at exactly `speed`, with attitude `euler`,
  /// and runs until it has entered (the roll request has been logged).
  void enterFirst(float speed, engine::Vector3 euler = {0, 0, 0}) {
    coast(795, speed, 5, euler);
    // A failed assertion leaves only this helper, not the calling test. The wait also looks at the
    // whole captured log, so a test that enters a second time must clear the log first or it would
    // return at once.
    ASSERT_TRUE(framesUntil([&] { return log.contains("inn more"); }, 60));
  }
  // Either sound counts, so the tests do not depend on which one is picked.
  bool praised() const { return brilliant->isPlaying() || excellent->isPlaying(); }
  // Angles wrap at 360, which is why end positions are compared through DeltaAngle: 359.9 and 0
  // are then only 0.1 apart.
  engine::Vector3 angles() const { return car->transform()->eulerAngles(); }

  BarrelRoller* roller = nullptr;
  RollTrigger* first = nullptr;
  RollTrigger* second = nullptr;
  engine::CarCamera* rig = nullptr;
  engine::Camera* rigCamera = nullptr;
  engine::AudioSource* brilliant = nullptr;
  engine::AudioSource* excellent = nullptr;
};

TEST_F(StuntRollTest, ACarBelowTheMinimumSpeedPassesWithoutAnything) {
  enterFirst(39.9f);
  frames(30);
  EXPECT_FALSE(roller->isDoingBarrelRoll);
  // Neither the roll request nor anything that follows it may happen: no praise, no camera cut and
  // no slow motion.
  EXPECT_EQ(log.countExact("in bareel roolll"), 0);
  EXPECT_FALSE(praised());
  EXPECT_TRUE(rigCamera->enabled());
  EXPECT_FALSE(GameObject::Find("RollCam"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StuntRollTest, ACarAtExactlyTheMinimumRollsThreeTurnsInTheSameTime) {
  enterFirst(40.0f);
  EXPECT_TRUE(roller->isDoingBarrelRoll);
  EXPECT_EQ(first->rollCount, 3) << "40 is not above 40";
  EXPECT_TRUE(praised());
  // The whole roll takes |v| / 30 s of game time whatever the count (slow motion stretches it).
  const double t0 = Time::time();
  // Up to 10 s of real time, ample for a roll of 1.33 s of game time even in slow motion.
  ASSERT_TRUE(framesUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
  EXPECT_NEAR(Time::time() - t0, 40.0 / 30.0, 0.04);
  EXPECT_NEAR(DeltaAngle(angles().z, 0), 0.0f, 0.5f) << "upright";
}

TEST_F(StuntRollTest, ALeftRollFromABankOf350TurnsUpOnceAndEndsAt360) {
  enterFirst(50.0f, {0, 0, 350});
  EXPECT_EQ(first->rollCount, 1);
  EXPECT_NEAR(roller->initialRotation.z, 350.0f, 0.1f);
  // Unwrapped, the bank goes only up: from 350 to the start value 1, then a turn to 360.
  float last = 350, turned = 0;
  bool turnedUp = true;
  while (roller->isDoingBarrelRoll) {
    // The signed shortest difference makes the step across 360 a small positive one, so the sum is
    // not upset by the wrap. This holds as long as one frame turns less than 180 degrees; here it
    // is only a few.
    const float step = DeltaAngle(last, angles().z);
    if (step < -0.01f) turnedUp = false;
    turned += step;
    last = angles().z;
    frames(1);
  }
  // The loop ends after a frame whose turn has not been added yet, so the last piece is taken in
  // here.
  turned += DeltaAngle(last, angles().z);
  EXPECT_TRUE(turnedUp) << "never back";
  // From 350 to the start value 1 is 11 degrees, and the turn from 1 to 360 is another 359, about
  // 370 in all.
  EXPECT_NEAR(turned, 11.0f + 359.0f, 1.0f);
  EXPECT_NEAR(DeltaAngle(angles().z, 360), 0.0f, 0.5f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-3f) << "spin stopped at the end";
}

TEST_F(StuntRollTest, ARightRollFromTwoDegreesTurnsDownAndEndsAt0) {
  // Set before the car arrives, because the trigger hands its direction over at the contact.
  first->rollDirection = RollDirection::Right;
  enterFirst(50.0f, {0, 0, 2});
  frames(2);
  // The bank starts at 2 and would still be small if it had gone up; a reading above 300 shows
  // that it was taken as 359 and is falling.
  EXPECT_GT(angles().z, 300.0f) << "counted from 359, going down";
  float last = angles().z;
  bool turnedDown = true;
  while (roller->isDoingBarrelRoll) {
    frames(1);
    // The final frame is left out of the comparison, since raw angles are compared here and an end
    // at 0 may read as just under 360, which would look like a rise.
    if (!roller->isDoingBarrelRoll) break;
    if (angles().z > last + 0.01f) turnedDown = false;
    last = angles().z;
  }
  EXPECT_TRUE(turnedDown);
  EXPECT_NEAR(DeltaAngle(angles().z, 0), 0.0f, 0.5f);
}

TEST_F(StuntRollTest, ANeutralRollIsOneTurnThatLevelsThePitchAndKeepsTheBank) {
  first->rollDirection = RollDirection::Neutral;
  enterFirst(65.0f, {20, 0, 10});
  // By speed alone, 65 would give two turns, so a count of 1 shows that the direction overrides
  // the speed.
  EXPECT_EQ(first->rollCount, 1) << "neutral always rolls once";
  const double t0 = Time::time();
  // A third of a second into a roll of about 2.17 s, so the pitch is caught on its way rather than
  // at its end.
  frames(20);
  EXPECT_NEAR(angles().z, 10.0f, 0.5f) << "the roll angle does not move";
  EXPECT_LT(angles().x, 19.5f) << "the pitch eases towards level";
  ASSERT_TRUE(framesUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
  EXPECT_NEAR(Time::time() - t0, 65.0 / 30.0, 0.05);
  EXPECT_NEAR(DeltaAngle(angles().x, 0), 0.0f, 0.5f);
  EXPECT_NEAR(angles().z, 10.0f, 0.5f);
}

TEST_F(StuntRollTest, TheCameraHoldsItsDirectionDuringFlipsAndSpins) {
  struct Case { RollAxies axis; bool holdX; bool holdY; };
  // Only a flip about X fixes the camera's X rotation, and only a spin about Y fixes its Y
  // rotation; a roll about Z fixes neither.
  for (Case c : {Case{RollAxies::X, true, false}, Case{RollAxies::Y, false, true}, Case{RollAxies::Z, false, false}}) {
    loadRolls();
    first->rollRotationAxies = c.axis;
    // Removes the entry line of the previous axis, without which enterFirst() would return before
    // the car reaches the trigger.
    log.clear();
    enterFirst(50.0f);
    frames(5);
    EXPECT_EQ(rig->isFixXRotation, c.holdX) << static_cast<int>(c.axis);
    EXPECT_EQ(rig->isFixYRotation, c.holdY) << static_cast<int>(c.axis);
    ASSERT_TRUE(framesUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
    // Both locks must be released when the roll ends, or the camera would stay stiff for the rest
    // of the drive.
    EXPECT_FALSE(rig->isFixXRotation);
    EXPECT_FALSE(rig->isFixYRotation);
    if (c.axis == RollAxies::X) {
      EXPECT_NEAR(DeltaAngle(angles().x, 0), 0.0f, 0.5f) << "flipped over and back upright";
      EXPECT_NEAR(DeltaAngle(angles().y, 0), 0.0f, 0.5f) << "heading held";
    }
    if (c.axis == RollAxies::Y) {
      EXPECT_EQ(log.count(engine::LogLevel::Info, "startRotationY  "), 1);
    }
  }
}

TEST_F(StuntRollTest, TheCutAwayShowsTheTriggersCameraInSlowMotionForOneGameSecond) {
  GameObject* show = find("RollShow");
  auto* tween = show->GetComponent<engine::TweenAnimation>();
  enterFirst(50.0f);
  EXPECT_FALSE(rigCamera->enabled()) << "the vehicle camera is off from the contact";
  // Four frames are about 0.067 s, just past the 0.05 s delay.
  frames(4);  // AnimateCam 0.05 s later
  ASSERT_TRUE(GameObject::Find("RollCam"));
  EXPECT_TRUE(tween->tween().IsPlaying());
  frames(6);
  EXPECT_NEAR(Time::timeScale(), 0.45f, 1e-5f);
  EXPECT_GT(log.count(engine::LogLevel::Info, "changing time scale is "), 0);
  EXPECT_GT(show->transform()->position().y, 20.0f) << "the scene tween runs";

  // KillCam 1 s of game time after AnimateCam: about 2.2 s of real time at 0.45.
  realSeconds(2.0f);
  EXPECT_TRUE(GameObject::Find("RollCam"));
  // At a time scale of 0.45 one game second lasts 1 / 0.45 = 2.22 s. With the 0.05 s delay the cut
  // ends about 2.27 s after the contact: the check above comes at about 2.17 s and the one below
  // at about 2.47 s.
  realSeconds(0.3f);
  EXPECT_FALSE(GameObject::Find("RollCam"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(rigCamera->enabled()) << "the vehicle camera is back";
}

TEST_F(StuntRollTest, ASecondRollDuringTheFirstIsIgnoredButStillPraisedAndCut) {
  enterFirst(50.0f);  // 1.67 s of roll; the second trigger comes 0.6 s later
  const double t0 = Time::time();
  // Silences the praise for the first trigger, so a sound heard later must belong to the second.
  brilliant->Stop();
  excellent->Stop();
  GameObject* smoke = car->transform()->Find("SmokeL")->gameObject();
  EXPECT_FALSE(smoke->activeSelf());
  // The second request is logged even though the roller is busy, and the log line marks the moment
  // of the second contact.
  ASSERT_TRUE(framesUntil([&] { return log.countExact("in bareel roolll") == 2; }, 240));
  EXPECT_TRUE(roller->isDoingBarrelRoll);
  EXPECT_TRUE(praised()) << "praise for the second trigger";
  EXPECT_TRUE(smoke->activeSelf()) << "the last roller switches the smoke on";
  // 0.05 s of game time later, in the first cut-away's slow motion.
  EXPECT_TRUE(framesUntil([&] { return GameObject::Find("RollCam2") != nullptr; }, 20)) << "its camera cut still happens";
  EXPECT_FALSE(rigCamera->enabled());
  // The roll must end on the first one's schedule; a restart by the second trigger would push the
  // end past the tolerance.
  ASSERT_TRUE(framesUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
  // The first roll alone: its length in game time, unchanged by the second request.
  EXPECT_NEAR(Time::time() - t0, 50.0 / 30.0, 0.04);
  EXPECT_NEAR(DeltaAngle(angles().z, 0), 0.0f, 0.5f);
}

TEST_F(StuntRollTest, SomethingThatIsNotThePlayersCarIsIgnored) {
  car->setTag("Untagged");
  // Uses coast() directly, because enterFirst() waits for a log line that must not appear here.
  coast(795, 50, 5);
  frames(30);
  EXPECT_GE(log.count(engine::LogLevel::Info, "other root isPlayerCar"), 1);
  EXPECT_EQ(log.countExact("inn"), 0);
  EXPECT_FALSE(roller->isDoingBarrelRoll);
  EXPECT_FALSE(praised());

  loadRolls();
  // The second way to be ignored: the car is tagged correctly again but has no roller. The cached
  // roller pointer is not read after this, as its component is gone.
  GameObject::Destroy(car->GetComponent<BarrelRoller>());
  // The count of exactly one below must cover this second run alone.
  log.clear();
  coast(795, 50, 5);
  frames(30);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "No BarrelRoll Component Found On Triggered Object Body"), 1);
  EXPECT_FALSE(praised());
}

}  // namespace
}  // namespace testsupport

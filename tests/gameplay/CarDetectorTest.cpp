// The car detector on the real car body, driven through the trigger volumes of the track.
#include <gtest/gtest.h>

#include "support/CarTrackFixture.h"
#include "gameplay/SpeedIndicator.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Handheld.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarCamera.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::RigidbodyConstraints;
using engine::Time;

// Most tests place the car at a distance along Z with a given speed and then run frames until the
// detector reacts to the volume ahead. Waits are bounded by a frame count, so a missed trigger
// fails instead of hanging.
class CarDetectorTest : public CarTrack {
 protected:
  void SetUp() override { loadTrack(); }
  static bool playing(const char* name) {
    // The named object must exist, be active and carry an AudioSource, as neither lookup is
    // checked.
    return GameObject::Find(name)->GetComponent<engine::AudioSource>()->isPlaying();
  }
};

TEST(SpeedReadOut, ShowsTheTruncatedSpeedDoubled) {
  struct Case { float speed; const char* detector; const char* indicator; };
  // The detector truncates and then doubles, so 45.7 gives 45 and then 90. The indicator
  // multiplies by 1.5 and then truncates: 68.55 gives 68. Both cut towards zero, so -3.5 becomes
  // -6 and -5.
  for (Case c : {Case{0, "0", "0\nKmph"}, Case{45.7f, "90", "68\nKmph"}, Case{0.9f, "0", "1\nKmph"},
                 Case{-3.5f, "-6", "-5\nKmph"}}) {
    EXPECT_EQ(CarDetector::speedText(c.speed), c.detector) << c.speed;
    EXPECT_EQ(SpeedIndicator::format(c.speed), c.indicator) << c.speed;
  }
}

TEST_F(CarDetectorTest, HidesTheSpeedPanelAtStartAndShowsTheCarsSpeedEveryFrame) {
  // Find passes over inactive objects, so a null result here means that the panel is hidden.
  EXPECT_FALSE(GameObject::Find("SpeedPanel")) << "the panel is hidden until the controls come on";
  launch(-100, 15);
  frames(1);
  auto* text = detector->SpeedTxt.get();
  // Compares with the speed the controller reports after the same frame, so the text may not lag
  // behind by a frame.
  EXPECT_EQ(text->text, CarDetector::speedText(controller->speed()));
  EXPECT_GT(controller->speed(), 40.0f) << "15 m/s is 54 km/h";
  EXPECT_EQ(std::stoi(text->text) % 2, 0) << "always even";
}

TEST_F(CarDetectorTest, ACheckpointMovesTheRespawnPointAndShowsTheIndicator) {
  GameObject* checkpoint = find("CheckPoint1");
  // The indicator starts hidden, so it is reached through its parent's transform, which also finds
  // inactive children.
  GameObject* indicator = GameObject::Find("Canvas")->transform()->Find("CheckPointIndicator")->gameObject();
  launch(40, 20);
  // The spawn point is compared by transform, so it must be the checkpoint's own and not a copy of
  // its position.
  ASSERT_TRUE(framesUntil([&] { return presentation->spawnPoint.get() == checkpoint->transform(); }, 120));
  EXPECT_TRUE(indicator->activeSelf());
  EXPECT_TRUE(playing("CheckpointFx"));
  realSeconds(2.1f);
  EXPECT_FALSE(indicator->activeSelf()) << "the indicator shows for 2 s";

  // The next kill zone puts the car back at the checkpoint, still.
  launch(140, 20);
  ASSERT_TRUE(framesUntil([&] { return presentation->Chances == 2; }, 120));
  // Respawned after one physics step of the frame; the next step has begun to settle it.
  EXPECT_NEAR(glm::length(car->transform()->position() - checkpoint->transform()->position()), 0.0f, 0.01f);
  EXPECT_LT(glm::length(body->velocity()), 0.5f) << "stopped, not still at 20 m/s";
}

TEST_F(CarDetectorTest, AKillZoneCostsAChanceVibratesAndRespawnsAtTheSpawn) {
  // The vibration counter is a running total, so the test compares it with its value at the start.
  const uint64_t buzzes = engine::Handheld::vibrationCount();
  for (int expected : {2, 1, 0}) {
    // Each respawn leaves the car at the start, so it has to be put back before the kill zone for
    // every round.
    launch(140, 20);
    ASSERT_TRUE(framesUntil([&] { return presentation->Chances == expected; }, 120)) << expected;
    EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.01f) << "back at the spawn point";
    EXPECT_LT(glm::length(body->velocity()), 0.5f) << "stopped";
  }
  EXPECT_EQ(engine::Handheld::vibrationCount() - buzzes, 3u);
  // Running out of chances is reported through the shared GameManager, as an optional status
  // string.
  EXPECT_EQ(GameManager::Instance().GameStatus, std::optional<std::string>("Loose")) << "the last chance lost the level";
  EXPECT_EQ(find("ChancesText")->GetComponent<engine::Text>()->text, "0");
}

TEST_F(CarDetectorTest, TwoCoinsAFifthOfASecondApartEachGoHalfASecondAfterTheirOwnPickUp) {
  GameObject* a = find("CoinA");
  GameObject* b = find("CoinB");
  // The second pick-up falls inside the first coin's half second, so both removals are pending at
  // the same time.
  launch(190, 30);  // 6 m apart at 30 m/s: 0.2 s
  ASSERT_TRUE(framesUntil([&] { return SaveData::Instance->Coins == 1; }, 120));
  const double tA = Time::time();
  // Child 0 is the model and child 1 the effect; the order of children in the scene matters here.
  EXPECT_FALSE(a->transform()->GetChild(0)->gameObject()->activeSelf()) << "model hidden";
  EXPECT_TRUE(a->transform()->GetChild(1)->gameObject()->activeSelf()) << "pick-up effect shown";
  EXPECT_EQ(find("CoinText")->GetComponent<engine::Text>()->text, "1");
  EXPECT_TRUE(playing("CoinFx"));
  ASSERT_TRUE(framesUntil([&] { return SaveData::Instance->Coins == 2; }, 60));
  const double tB = Time::time();
  EXPECT_NEAR(tB - tA, 0.2, 0.04);
  EXPECT_EQ(find("CoinText")->GetComponent<engine::Text>()->text, "2") << "the counter shows it at once";
  // The detector's field already points at the second coin while the first still waits to go, so
  // the delayed removal cannot rely on it.
  EXPECT_EQ(detector->Coin.get(), b);

  ASSERT_TRUE(framesUntil([&] { return !a->activeSelf(); }, 60));
  EXPECT_NEAR(Time::time() - tA, 0.5, 0.02);
  EXPECT_TRUE(b->activeSelf()) << "the second coin stays until its own half second is over";
  ASSERT_TRUE(framesUntil([&] { return !b->activeSelf(); }, 60));
  EXPECT_NEAR(Time::time() - tB, 0.5, 0.02);
  EXPECT_EQ(SaveData::Instance->Coins, 2);
}

TEST_F(CarDetectorTest, ACameraZoneNeedsMoreThanTwentyMetresPerSecond) {
  GameObject* sideCam = car->transform()->Find("SideCam")->gameObject();
  GameObject* waves = GameObject::Find("Canvas")->transform()->Find("Waves")->gameObject();
  // Exactly 20 m/s must not count, as the limit is strict; the second run at 20.01 just passes it.
  coast(240, 20.0f);
  frames(60);
  // Makes sure the car really went through, since the checks below would also hold if it had never
  // reached the zone.
  ASSERT_GT(car->transform()->position().z, 252.0f) << "passed the zone";
  EXPECT_FALSE(sideCam->activeSelf());
  EXPECT_FALSE(waves->activeSelf());
  EXPECT_FALSE(playing("WoohoFx"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The zone's values are not copied either when the car is too slow.
  EXPECT_EQ(detector->CamRot_Time, 0.0f);

  coast(240, 20.01f);
  ASSERT_TRUE(framesUntil([&] { return sideCam->activeSelf(); }, 60));
  EXPECT_TRUE(waves->activeSelf());
  EXPECT_TRUE(playing("WoohoFx"));
  EXPECT_EQ(detector->SideCamPos, engine::Vector3(3, 1, 0)) << "the zone's values";
  EXPECT_EQ(detector->SideCamRot, engine::Vector3(0, 90, 0));
  EXPECT_FLOAT_EQ(detector->CamRot_Time, 1.0f);
  // Six frames are 0.1 s, enough for the time scale to settle at its slow-motion value.
  frames(6);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f) << "slow motion after the short ramp";
  EXPECT_GT(sideCam->transform()->localPosition().x, 0.2f) << "on its way to the zone's position";

  // KillCam 1 s of game time later (about 1.33 s of real time at 0.75).
  realSeconds(1.2f);
  EXPECT_TRUE(sideCam->activeSelf());
  // About 1.6 s of real time since the shot began, past the point at which KillCam is due.
  realSeconds(0.3f);
  EXPECT_FALSE(sideCam->activeSelf());
  EXPECT_FALSE(waves->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(sideCam->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "back at rest";
  EXPECT_TRUE(engine::Approximately(sideCam->transform()->localRotation(), engine::Identity()));
  // Resetting the camera is not enough: a tween left running would move it away again during this
  // second.
  frames(60);
  EXPECT_EQ(sideCam->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "the killed tweens stay dead";
}

TEST_F(CarDetectorTest, ABoostPadFiresTheNitro) {
  launch(290, 20);
  // The pad is detected through the nitro's own state, with no nitro input from the test.
  ASSERT_TRUE(framesUntil([&] { return nitro->usingNitro; }, 60));
  EXPECT_LT(nitro->nitroCapacity, 1.0f) << "firing: the tank drains";
}

TEST_F(CarDetectorTest, ABrakingZoneCapsTheTopSpeedAndRestoresWhatItFound) {
  // A value unlike the zone's 50, so that the restored speed can be told from the capped one.
  controller->maxspeed = 120;
  // Read before the car enters, because the zone overwrites the drag with 1.5.
  const float drag = body->drag;
  controller->setInputs(1, 0, 0, 0);  // full throttle through the zone
  launch(380, 30);
  ASSERT_TRUE(framesUntil([&] { return controller->maxspeed == 50.0f; }, 120));
  EXPECT_FLOAT_EQ(body->drag, 1.5f);
  // The detector keeps the speed it found on entry, and this is what it puts back on leaving.
  EXPECT_FLOAT_EQ(detector->carMaxSpeed, 120.0f);
  // Waits for any change from 50, so a wrong restored value fails the check below instead of
  // running into the frame limit.
  ASSERT_TRUE(framesUntil([&] { return controller->maxspeed != 50.0f; }, 600)) << "the car leaves the zone";
  EXPECT_GT(car->transform()->position().z, 404.0f);
  EXPECT_FLOAT_EQ(controller->maxspeed, 120.0f);
  EXPECT_FLOAT_EQ(body->drag, drag);
  EXPECT_GT(log.count(engine::LogLevel::Info, "in stayBrakeZone"), 10);
}

TEST_F(CarDetectorTest, AnyTriggerTheCarIsInIsLoggedEveryStep) {
  launch(700, 1);  // parked inside an untagged trigger
  frames(30);
  EXPECT_GT(log.count(engine::LogLevel::Info, "in stayPlainZone"), 5);
  // An untagged trigger is logged but costs no chance and gives no coin.
  EXPECT_EQ(presentation->Chances, 3);
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}

// The prop's upward push: the same crash twice, once with the crate tagged "Others" and once
// untagged; the difference in the crate's upward velocity just after is the push alone.
TEST_F(CarDetectorTest, AnOthersPropIsPushedUpOnceAndBuzzes) {
  // Runs one crash on a newly loaded track, so both start from the same state, and returns the
  // crate's upward speed and the number of buzzes.
  auto crash = [&](const char* tag) {
    loadTrack();
    GameObject* crate = find("Crate");
    crate->setTag(tag);
    launch(495, 4);
    auto* crateBody = crate->GetComponent<engine::Rigidbody>();
    const uint64_t buzzes = engine::Handheld::vibrationCount();
    // Drops earlier messages, so the wait below can end only on this crash's own collision line.
    log.clear();
    EXPECT_TRUE(framesUntil([&] { return log.contains("in collisionCrate"); }, 240));
    frames(1);
    return std::pair{crateBody->velocity().y, engine::Handheld::vibrationCount() - buzzes};
  };
  auto [plainUp, plainBuzz] = crash("Untagged");
  // Must come before the second crash, which reloads the track and does set off the sound.
  EXPECT_FALSE(playing("HitFx"));
  auto [pushedUp, pushedBuzz] = crash("Others");
  EXPECT_TRUE(playing("HitFx"));
  EXPECT_EQ(plainBuzz, 0u);
  EXPECT_EQ(pushedBuzz, 1u);
  // 200 N for one step of 1/120 s on the 1 kg crate gives at most 5/3 m/s more upward speed
  // (the contacts with the car and the road take some of it); an impulse, or a push every
  // step, would give far more, and no push nothing.
  EXPECT_GT(pushedUp - plainUp, 1.0f);
  // The upper bound is 200 / 1 / 120 = 1.67 m/s plus a small margin.
  EXPECT_LT(pushedUp - plainUp, 200.0f / 1.0f / 120.0f + 0.05f);
}

TEST_F(CarDetectorTest, AnOthersPropWithoutABodyStillSoundsAndBuzzes) {
  const uint64_t buzzes = engine::Handheld::vibrationCount();
  // The rock has no body to push, so the collision handling must get past the push and still reach
  // the sound and the vibration.
  launch(595, 4);
  ASSERT_TRUE(framesUntil([&] { return log.contains("in collisionRock"); }, 240));
  EXPECT_TRUE(playing("HitFx"));
  EXPECT_EQ(engine::Handheld::vibrationCount() - buzzes, 1u);
}

// ---------------------------------------------------------------- the finish

TEST_F(CarDetectorTest, TheFinishGlidesInSlowMotionAndCompletesTheLevelAfterTwoAndAHalfRealSeconds) {
  GameObject* sideCam = car->transform()->Find("SideCam")->gameObject();
  detector->enableSmoke();
  launch(90, 20);
  ASSERT_TRUE(framesUntil([&] { return detector->gamend; }, 60));
  // Both clocks are read at the finish, because the level ends on real time while slow motion
  // holds game time back.
  const double realStart = Time::realtimeSinceStartup();
  const double gameStart = Time::time();
  EXPECT_EQ(log.countExact("in after finish"), 1);
  EXPECT_TRUE(sideCam->activeSelf()) << "overhead shot";
  frames(6);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f);
  EXPECT_FLOAT_EQ(body->drag, 0.25f) << "pinned every frame";
  body->drag = 3;  // whatever else writes the drag, the glide keeps its own
  frames(1);
  EXPECT_FLOAT_EQ(body->drag, 0.25f);
  frames(60);
  EXPECT_GT(sideCam->transform()->localPosition().y, 1.0f) << "rising towards (0, 5, -5)";
  EXPECT_LT(sideCam->transform()->localPosition().z, -1.0f);

  ASSERT_TRUE(framesUntil([&] { return log.contains("car detector level complete"); }, 400));
  // Frames are the finest step the test can see, so the tolerance is one and a half of them.
  EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 2.5, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(car->activeSelf()) << "the level controller hides the car for the end cut-scene";
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f) << "stopped";
  EXPECT_TRUE(engine::GameObject::Find("EndCut")) << "end cut-scene on";
  EXPECT_EQ(log.countExact("ActiveEndCutScene"), 1);
  // At a scale of 0.75, 2.5 real seconds are only about 1.9 game seconds.
  EXPECT_LT(Time::time() - gameStart, 2.5) << "less game time has passed than real time";
}

TEST_F(CarDetectorTest, TheFinishKillsTheShotAndTheSmokeAfterTwoAndAHalfGameSeconds) {
  GameObject* sideCam = car->transform()->Find("SideCam")->gameObject();
  GameObject* smoke = car->transform()->Find("SmokeL")->gameObject();
  // Without a level controller to complete the level, the car stays in play after the finish.
  find("GameController")->setTag("Untagged");
  detector->enableSmoke();
  EXPECT_TRUE(smoke->activeSelf());
  launch(90, 20);
  ASSERT_TRUE(framesUntil([&] { return detector->gamend; }, 60));
  const double gameStart = Time::time();
  // At 0.75 throughout, 2.5 game seconds would take about 3.3 real seconds, or 200 frames, so the
  // limit of 400 leaves room.
  ASSERT_TRUE(framesUntil([&] { return !sideCam->activeSelf(); }, 400));
  EXPECT_NEAR(Time::time() - gameStart, 2.5, 0.03);
  EXPECT_FALSE(smoke->activeSelf());
  EXPECT_EQ(sideCam->transform()->localPosition(), engine::Vector3(0, 0, 0));
  find("GameController")->setTag("GameController");
}

TEST_F(CarDetectorTest, AFinishDuringACameraZoneShotIsCutShortByTheZonesKillCam) {
  GameObject* sideCam = car->transform()->Find("SideCam")->gameObject();
  // Sets by hand what a camera zone would copy into the detector before its shot; AnimateCam works
  // from these fields.
  detector->SideCamPos = {3, 1, 0};
  detector->SideCamRot = {0, 90, 0};
  detector->CamRot_Time = 1.0f;
  detector->AnimateCam();
  detector->Invoke("KillCam", 1.0f);  // as a camera zone schedules it
  const double zoneShot = Time::time();
  realSeconds(0.3f);
  detector->EnableUpCamera();  // new tweens on the same camera, KillCam 2.5 s later
  EXPECT_TRUE(sideCam->activeSelf());
  // Two KillCam calls are now pending, and the earlier one, due 1 s after the zone's shot, also
  // ends the later shot.
  ASSERT_TRUE(framesUntil([&] { return !sideCam->activeSelf(); }, 200));
  EXPECT_NEAR(Time::time() - zoneShot, 1.0, 0.03) << "the zone's KillCam ends the overhead shot early";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(sideCam->transform()->localPosition(), engine::Vector3(0, 0, 0));
  // If only the newer tweens had been killed, those of the first shot would still pull the camera
  // off its rest position.
  frames(30);
  EXPECT_EQ(sideCam->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "both shots' tweens were killed";
}

TEST_F(CarDetectorTest, TheSceneEventShotsSetTheirOwnValues) {
  GameObject* sideCam = car->transform()->Find("SideCam")->gameObject();
  detector->EnableSideCamera();
  EXPECT_EQ(detector->SideCamRot, engine::Vector3(0, -35, 0));
  EXPECT_EQ(detector->SideCamPos, engine::Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(detector->CamRot_Time, 1.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the ramp's first step is at once: 1";
  const double t0 = Time::time();
  // This shot ends after its own CamRot_Time of 1.5 s, counted in game time.
  ASSERT_TRUE(framesUntil([&] { return !sideCam->activeSelf(); }, 300));
  EXPECT_NEAR(Time::time() - t0, 1.5, 0.03);

  auto* rig = find("RCCCamera")->GetComponent<engine::CarCamera>();
  // Remembered first, because the shot is checked by a change of view and not by a fixed index.
  const int view = rig->viewIndex;
  detector->EnableUpCameraRcc();
  EXPECT_NE(rig->viewIndex, view) << "the vehicle camera's next view";
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  frames(120);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "nothing here sets it back";
}

// One finish: the mode and level it is reached in, and the constraint bits the body should then
// have. 88 holds the car along Z, 82 holds it along X, and 0 sets none.
struct ConstraintCase {
  CurrentMode mode;
  int level;
  int flags;
};

// Reuses the track fixture and adds the parameter, so every case runs on its own loaded track.
class FinishConstraints : public CarDetectorTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(FinishConstraints, FreezeTheAxisOfTheLevelsLastStretch) {
  const ConstraintCase c = GetParam();
  // Mode and level must be set before the car reaches the finish, where the constraints are chosen
  // from them.
  GameManager::Instance().currentmode = c.mode;
  GameManager::Instance().CurrentLevel = c.level;
  launch(90, 20);
  ASSERT_TRUE(framesUntil([&] { return detector->gamend; }, 60));
  EXPECT_EQ(static_cast<int>(body->constraints), c.flags);
  frames(30);
  EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->angularVelocity().z, 0.0f, 1e-4f);
  if (c.flags == 88) {
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f) << "Z frozen";
  }
  // Only one of the two position checks applies to a case, and a case with 0 flags runs neither.
  if (c.flags == 82) {
    EXPECT_GT(body->velocity().z, 5.0f) << "X frozen, the glide goes on along Z";
  }
}

// Levels mean different things per mode: level 9 freezes Z in career but X in free mode, and level
// 4 freezes Z in career but X in the stunt mode. The cast value stands for a mode other than these
// three and must leave the constraints at 0.
INSTANTIATE_TEST_SUITE_P(
    ByModeAndLevel, FinishConstraints,
    ::testing::Values(ConstraintCase{CurrentMode::CareerMode, 9, 88}, ConstraintCase{CurrentMode::CareerMode, 4, 88},
                      ConstraintCase{CurrentMode::CareerMode, 5, 82}, ConstraintCase{CurrentMode::FreeMode, 6, 88},
                      ConstraintCase{CurrentMode::FreeMode, 8, 88}, ConstraintCase{CurrentMode::FreeMode, 9, 82},
                      ConstraintCase{CurrentMode::CarStuntMode, 7, 88}, ConstraintCase{CurrentMode::CarStuntMode, 10, 88},
                      ConstraintCase{CurrentMode::CarStuntMode, 4, 82},
                      ConstraintCase{static_cast<CurrentMode>(5), 9, 0}));

}  // namespace
}  // namespace testsupport

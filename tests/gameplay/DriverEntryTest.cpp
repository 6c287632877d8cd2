// The driver walking to the car and boarding it, on the "CarDriverEntry" fixture: the walking
// driver on the real character components, the car with its seat-and-door record and door-handle
// zone, the scene's input and camera managers, and the level controller whose countdown it starts.
#include <gtest/gtest.h>

#include "support/CarWorld.h"
#include "gameplay/AIContoller.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GameControl.h"
#include "gameplay/NitroBarRefill.h"
#include "gameplay/_GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/Animator.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::Time;

class DriverEntryTest : public CarWorld {
 protected:
  void SetUp() override {
    load("CarDriverEntry");
    frames(2);
    driver = find("Driver");
    drive = driver->GetComponent<DriveVehicle>();
    car = find("PlayerCar");
    seat = car->GetComponent<CarComponents>();
    control = GameControl::manager.get();
    level = find("GameController")->GetComponent<_GameController>();
    prompt = GameObject::Find("Canvas")->transform()->Find("GetInButton")->gameObject();
    rig = GameObject::Find("CameraManager")->GetComponent<AIContoller>()->vehicleCamera.get();
    walkCam = find("CharacterCam")->GetComponent<engine::Camera>();
  }
  void TearDown() override { Input::controls().setStick({0, 0}); }
  /// Walks the driver towards the car (+X) on the stick until `done` or the frame limit.
  template <class F>
  bool walkUntil(F done, int limit = 300) {
    Input::controls().setStick({1, 0});
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    Input::controls().setStick({0, 0});
    return done();
  }
  template <class F>
  bool framesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    return done();
  }
  static void key(KeyCode k, bool down) { Input::get().queue(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k)); }
  bool inZone() const {
    // The zone's box, in the car's frame: 1.6 m wide and deep round (-2, 0.4, 0.4).
    engine::Vector3 local = car->transform()->InverseTransformPoint(driver->transform()->position());
    return std::fabs(local.x + 2.0f) < 1.1f && std::fabs(local.z - 0.4f) < 1.1f;
  }

  GameObject* driver = nullptr;
  DriveVehicle* drive = nullptr;
  GameObject* car = nullptr;
  CarComponents* seat = nullptr;
  GameControl* control = nullptr;
  _GameController* level = nullptr;
  GameObject* prompt = nullptr;
  engine::CarCamera* rig = nullptr;
  engine::Camera* walkCam = nullptr;
};

TEST_F(DriverEntryTest, InTouchModeWalkingIntoTheZoneBoardsAtOnceAndSeatedStartsTheCountdownOnce) {
  ASSERT_EQ(control->controlMode, ControlMode::touch);
  ASSERT_TRUE(GameControl::driving) << "set when the input manager is created";
  ASSERT_TRUE(walkUntil([&] { return drive->gettingOnCar; }));
  EXPECT_FALSE(prompt->activeSelf()) << "boarding hides the get-in prompt";
  EXPECT_EQ(drive->Vehicle.get(), car);
  EXPECT_EQ(drive->carComponents.get(), seat);
  // Logged by each physics step in the zone until the next frame takes the driver's collider away.
  EXPECT_GE(log.countExact("PlayerCar"), 1);
  EXPECT_LE(log.countExact("PlayerCar"), 2);

  frames(1);
  EXPECT_FALSE(seat->sitZone->activeSelf()) << "the zone is hidden once the driver is taken";
  EXPECT_FALSE(driver->GetComponent<engine::ThirdPersonUserControl>()->enabled());
  EXPECT_TRUE(driver->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(driver->GetComponent<engine::Collider>()->enabled());

  // Walk to the handle, then one animation run per step.
  std::vector<PlayerCarStatus> seen{drive->playerCarStatus};
  float widestDoor = 0;
  bool doorSoundOpened = false;
  ASSERT_TRUE(framesUntil([&] {
    if (seen.back() != drive->playerCarStatus) seen.push_back(drive->playerCarStatus);
    widestDoor = std::max(widestDoor, seat->door->localEulerAngles().y < 180 ? seat->door->localEulerAngles().y : 0.0f);
    doorSoundOpened |= seat->openDoor->isPlaying();
    return drive->playerCarStatus == PlayerCarStatus::Sit;
  }));
  const std::vector<PlayerCarStatus> path{PlayerCarStatus::Idle, PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar,
                                          PlayerCarStatus::RollDoor, PlayerCarStatus::Sit};
  EXPECT_EQ(seen, path);
  EXPECT_TRUE(doorSoundOpened);
  EXPECT_GT(widestDoor, 30.0f) << "the door swung open";
  EXPECT_TRUE(seat->closeDoor->isPlaying());
  EXPECT_FALSE(seat->driving);
  EXPECT_TRUE(engine::Approximately(seat->door->localRotation(), engine::Identity(), 1.0f)) << "closed again";
  EXPECT_LT(glm::length(driver->transform()->position() - seat->sitPoint->position()), 0.05f) << "in the seat";

  // The first frame in Sit hands over to the car and asks for the countdown.
  frames(1);
  EXPECT_TRUE(rig->gameObject()->activeSelf());
  EXPECT_EQ(rig->target(), car->GetComponent<engine::CarController>());
  EXPECT_FALSE(walkCam->enabled());
  EXPECT_FALSE(walkCam->gameObject()->activeSelf());
  EXPECT_EQ(rig->GetComponent<NitroBarRefill>()->Player.get(), car);
  EXPECT_TRUE(level->CountdownStarted);
  const double countdownStart = Time::time();

  // Asked for every frame while seated, the countdown still runs once: 7 s to the controls.
  GameObject* hud = GameObject::Find("Canvas")->transform()->Find("Hud")->gameObject();
  ASSERT_TRUE(framesUntil([&] { return hud->activeSelf(); }, 600));
  EXPECT_NEAR(Time::time() - countdownStart, 7.0, 0.05);
  EXPECT_GT(log.countExact("sit"), 400);
  EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Sit);

  // The driver rides with the car.
  engine::Vector3 before = driver->transform()->position();
  car->GetComponent<engine::Rigidbody>()->setPosition(car->transform()->position() + engine::Vector3(0, 0, 10));
  frames(2);
  EXPECT_NEAR(driver->transform()->position().z - before.z, 10.0f, 0.5f);
}

TEST_F(DriverEntryTest, InSimpleModeThePromptShowsAndBoardingWaitsForF) {
  control->controlMode = ControlMode::simple;
  ASSERT_TRUE(walkUntil([&] { return prompt->activeSelf(); }));
  frames(60);
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_FALSE(drive->gettingOnCar) << "no F, no boarding";

  // Walking back out of the zone hides the prompt.
  Input::controls().setStick({-1, 0});
  ASSERT_TRUE(framesUntil([&] { return !prompt->activeSelf(); }, 300));
  Input::controls().setStick({0, 0});
  EXPECT_FALSE(inZone());
  EXPECT_FALSE(drive->gettingOnCar);

  // Back in, holding F: boarding starts.
  ASSERT_TRUE(walkUntil([&] { return prompt->activeSelf(); }));
  key(KeyCode::F, true);
  ASSERT_TRUE(framesUntil([&] { return drive->gettingOnCar; }, 30));
  key(KeyCode::F, false);
  EXPECT_FALSE(prompt->activeSelf());
  ASSERT_TRUE(framesUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }));
  frames(1);
  EXPECT_TRUE(level->CountdownStarted);
}

TEST_F(DriverEntryTest, ASecondGetInPressWithinThreeSecondsChangesNothing) {
  control->GetOutVehicle();  // the player had asked to stay out
  ASSERT_FALSE(GameControl::driving);
  ASSERT_TRUE(walkUntil([&] { return prompt->activeSelf(); }));
  frames(30);
  EXPECT_FALSE(drive->gettingOnCar) << "touch mode waits for a get-in press";
  control->GetInVehicle();  // within 3 s of the get-out press: not taken
  EXPECT_FALSE(GameControl::driving);
  frames(30);
  EXPECT_FALSE(drive->gettingOnCar);
  realSeconds(3.0f);
  control->GetInVehicle();
  EXPECT_TRUE(GameControl::driving);
  ASSERT_TRUE(framesUntil([&] { return drive->gettingOnCar; }, 10));
  const float timer = control->drivingTimer;
  control->GetOutVehicle();  // a further press within 3 s of that one changes nothing either
  EXPECT_TRUE(GameControl::driving);
  EXPECT_FLOAT_EQ(control->drivingTimer, timer);
}

TEST_F(DriverEntryTest, SeatedTheDriverStaysInTheCarAndTheGetOutStepsGiveTheDriverBack) {
  ASSERT_TRUE(walkUntil([&] { return drive->gettingOnCar; }));
  ASSERT_TRUE(framesUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }));
  frames(90);  // the sit run is over
  control->GetOutVehicle();
  frames(60);
  EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Sit) << "this game's cars have no traffic driver to take over";

  // A car whose data takes the driver out runs the two get-out steps back to Idle.
  drive->playerCarStatus = PlayerCarStatus::OutCar;
  driver->GetComponent<engine::Animator>()->ForceNormalizedTime(0);
  ASSERT_TRUE(framesUntil([&] { return !drive->gettingOnCar; }, 600));
  EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Idle);
  EXPECT_EQ(driver->transform()->parent(), nullptr) << "detached from the car";
  EXPECT_TRUE(driver->GetComponent<engine::ThirdPersonUserControl>()->enabled());
  EXPECT_FALSE(driver->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(driver->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(walkCam->enabled());
  EXPECT_TRUE(walkCam->gameObject()->activeSelf());
  EXPECT_FALSE(rig->enabled());
  engine::Vector3 e = driver->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  EXPECT_GE(log.countExact("close door"), 1);
}

TEST_F(DriverEntryTest, ATriggerWithoutASeatRecordDoesNotBoard) {
  GameObject::Destroy(seat);
  frames(1);
  ASSERT_TRUE(walkUntil([&] { return prompt->activeSelf(); }));
  frames(30);
  EXPECT_FALSE(drive->gettingOnCar);
  EXPECT_TRUE(prompt->activeSelf()) << "the prompt shows; there is just nothing to board";
}

}  // namespace
}  // namespace testsupport

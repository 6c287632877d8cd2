/*
 * Points a vehicle camera rig at a car and checks where it stands, where it looks and which view
 * it uses. SetUp lets the car settle before the rig has a target; the tests then set one and step
 * the world, because a new target or flag shows in the rig's pose only after a step. The last test
 * follows the link between camera, followed car and the vehicle registry.
 */
#include <gtest/gtest.h>

#include "support/CarTestWorld.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/VehicleRegistry.h"

using namespace testsupport;

namespace engine {
namespace {

class CarCameraTest : public CarTest {
 protected:
  void SetUp() override {
    flatGround();
    // A heading of 90 keeps the car's forward apart from world Z, so the tests can tell which of
    // the two the rig follows.
    car = buildCar(carModels()[0], {0, 0, 0}, 90);  // facing +X
    GameObject* rigObject = GameObject::Create("RCCCamera");
    rig = rigObject->AddComponent<CarCamera>();
    // The Camera sits on a child of the rig, and rig->camera() has to find it there.
    GameObject* lens = GameObject::Create("Lens");
    lens->transform()->SetParent(rigObject->transform(), false);
    lens->AddComponent<Camera>();
    steps(30);
  }
  Vector3 carPosition() const { return car->transform()->position(); }
  Vector3 rigPosition() const { return rig->transform()->position(); }
  CarController* car = nullptr;
  CarCamera* rig = nullptr;
};

TEST_F(CarCameraTest, FollowsBehindTheCarAndLooksAtIt) {
  rig->SetTarget(car);
  // One step must be enough to put the rig in place, so a new target is not approached slowly.
  steps(1);
  const CarCameraView& view = rig->currentView();
  Vector3 expected = carPosition() - car->transform()->forward() * view.distance + Vec3::up * view.height;
  EXPECT_TRUE(Approximately(rigPosition(), expected, 0.05f));
  Vector3 toCar = Normalized(carPosition() + Vec3::up * view.lookHeight - rigPosition());
  // A dot product of 0.999 allows about 2.6 degrees between the view direction and the line to the
  // look point.
  EXPECT_GT(glm::dot(rig->transform()->forward(), toCar), 0.999f);
  // Driving on, it stays behind.
  drive(car, 3, 1);
  Vector3 behind = carPosition() - rigPosition();
  // Height is dropped so that only the heading counts; 0.95 allows about 18 degrees of lag.
  EXPECT_GT(glm::dot(Normalized(Vector3(behind.x, 0, behind.z)), car->transform()->forward()), 0.95f);
}

TEST_F(CarCameraTest, NextViewCyclesTheViewsAndSetsTheLens) {
  rig->SetTarget(car);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    steps(1);
    seen.push_back(rig->currentView().name);
    EXPECT_EQ(rig->camera()->fieldOfView, rig->currentView().fieldOfView);
    // Both calls must advance by one view: ChangeCamera leaves Chase and Bonnet, NextView leaves
    // Far and Top, and the fifth reading shows the wrap to Chase.
    if (i % 2) rig->NextView();
    else rig->ChangeCamera();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Chase", "Far", "Bonnet", "Top", "Chase"}));
}

TEST_F(CarCameraTest, HoldingXPlacesItBehindAlongTheWorldForward) {
  rig->SetTarget(car);
  steps(1);
  rig->isFixXRotation = true;
  steps(1);
  const CarCameraView& view = rig->currentView();
  // The car faces +X, yet the rig sits behind it along world Z.
  EXPECT_TRUE(Approximately(rigPosition(), carPosition() + Vector3(0, view.height, -view.distance), 1e-3f));
  EXPECT_GT(glm::dot(rig->transform()->forward(), Normalized(carPosition() + Vec3::up * view.lookHeight - rigPosition())), 0.999f);
  // A flip does not move it off that line.
  car->transform()->setRotation(Euler(120, 90, 0));
  steps(1);
  // The held line runs along world Z, so a swing towards the car's new heading would show up as an
  // offset in x.
  EXPECT_NEAR(rigPosition().x, carPosition().x, 1e-3f);
}

TEST_F(CarCameraTest, HoldingYKeepsItsOwnHeadingWhileTheCarSpins) {
  rig->SetTarget(car);
  steps(1);
  rig->isFixYRotation = true;
  Vector3 before = carPosition() - rigPosition();
  car->transform()->setRotation(Euler(0, 200, 0));  // a flat spin
  steps(1);
  Vector3 after = carPosition() - rigPosition();
  EXPECT_TRUE(Approximately(Vector3(after.x, 0, after.z), Vector3(before.x, 0, before.z), 0.05f));
  rig->isFixYRotation = false;
  // The heading jumped from 90 to 200, so the rig gets 240 steps, two seconds, to come round by
  // 110 degrees.
  for (int i = 0; i < 240; ++i) steps(1);
  Vector3 settled = carPosition() - rigPosition();
  EXPECT_GT(glm::dot(Normalized(Vector3(settled.x, 0, settled.z)), car->transform()->forward()), 0.95f)
      << "released, it swings round behind the car again";
}

TEST_F(CarCameraTest, WithTheTargetClearedItStaysPut) {
  rig->SetTarget(car);
  steps(1);
  Vector3 p = rigPosition();
  rig->RemoveTarget();
  EXPECT_EQ(rig->target(), nullptr);
  drive(car, 2, 1);
  // Compared without tolerance: the rig must not move at all while the car drives off.
  EXPECT_EQ(rigPosition(), p);
}

TEST_F(CarCameraTest, TheRegistryKnowsThePlayersCarAndCamera) {
  VehicleRegistry& registry = VehicleRegistry::Instance();
  EXPECT_EQ(registry.activePlayerCamera(), rig) << "an enabled vehicle camera registers itself";
  EXPECT_EQ(registry.activePlayerVehicle(), car) << "so does a car tagged Player, when none is the player's";
  CarController* second = buildCar(carModels()[1], {10, 0, 0});
  steps(1);
  EXPECT_EQ(registry.activePlayerVehicle(), car);
  // This call passes the GameObject, and the rig has to find the CarController on it.
  rig->SetTarget(second->gameObject());
  EXPECT_EQ(rig->target(), second);
  EXPECT_EQ(registry.activePlayerVehicle(), second) << "the followed car is the player's";

  // What the finish does: the active camera stops following.
  registry.activePlayerCamera()->RemoveTarget();
  EXPECT_EQ(rig->target(), nullptr);

  GameObject::Destroy(second->gameObject());
  steps(1);
  // The first car still exists, but the registry does not fall back to it.
  EXPECT_EQ(registry.activePlayerVehicle(), nullptr) << "a destroyed car reads as absent";
  registry.sceneUnloading();
  EXPECT_EQ(registry.activePlayerCamera(), nullptr);
}

}  // namespace
}  // namespace engine

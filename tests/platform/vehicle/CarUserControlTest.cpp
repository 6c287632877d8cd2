// The player's input reaching a car through CarUserControl: the on-screen accelerator drives
// the car only while the car's driving-controls object is shown, and always when none is set.
#include <gtest/gtest.h>

#include "support/CarTestWorld.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/vehicle/CarUserControl.h"

using namespace testsupport;

namespace engine {
namespace {

class CarUserControlTest : public CarTest {
 protected:
  void SetUp() override {
    Input::get();
    flatGround();
  }
  // The tests press the accelerator and do not release it, so without this it could still be held
  // when the next test starts.
  void TearDown() override { Input::controls().releaseAll(); }
  // Only z is measured, because the cars are built facing along it.
  float travelled(CarController* car, float from) const { return car->transform()->position().z - from; }
};

TEST_F(CarUserControlTest, TheCarObeysOnlyWhileItsControlsAreShown) {
  GameObject* controls = GameObject::Create("Controlls");
  controls->SetActive(false);
  CarController* car = buildCar(carModels()[0]);
  auto* user = car->gameObject()->AddComponent<CarUserControl>();
  user->controls = controls;
  steps(60);
  const float start = car->transform()->position().z;
  // Pressed once and held to the end, so each later change in the car comes from showing or hiding
  // the controls object.
  Input::controls().press(TouchControl::Accelerate);
  steps(240);
  EXPECT_FALSE(user->inControl());
  EXPECT_LT(std::fabs(travelled(car, start)), 0.05f) << "hidden controls: the car stays parked";
  EXPECT_FLOAT_EQ(car->throttleInput(), 0.0f);

  controls->SetActive(true);
  steps(240);
  EXPECT_TRUE(user->inControl());
  EXPECT_GT(travelled(car, start), 5.0f) << "the accelerator drives it forward";
  const float moving = car->speed();

  controls->SetActive(false);
  steps(2);
  // The accelerator is still pressed here; two steps after hiding, its command must no longer
  // reach the car.
  EXPECT_FLOAT_EQ(car->throttleInput(), 0.0f) << "hiding the controls lets go of the throttle at once";
  // Taken before the controls were hidden, this shows that there was a real drive to cut off.
  EXPECT_GT(moving, 20.0f);
}

TEST_F(CarUserControlTest, WithoutAControlsObjectThePlayerAlwaysDrives) {
  CarController* car = buildCar(carModels()[1]);
  auto* user = car->gameObject()->AddComponent<CarUserControl>();
  steps(60);
  const float start = car->transform()->position().z;
  // With no object set, control is there before anything is pressed.
  EXPECT_TRUE(user->inControl());
  Input::controls().press(TouchControl::Accelerate);
  steps(240);
  EXPECT_GT(travelled(car, start), 5.0f);
}

}  // namespace
}  // namespace engine

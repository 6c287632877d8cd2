/*
 * Assembles test cars and level pieces from engine components in code. buildCar turns one row of
 * the model table into a root with a Rigidbody, a child box collider and four child wheels, then
 * hands those wheels to the CarController on the root. drive feeds that controller fixed inputs
 * one physics step at a time. buildCar makes no ground, so a test that needs the wheels to touch
 * something has to add a piece itself.
 */
#include "support/CarTestWorld.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"

using namespace engine;

namespace testsupport {

const std::vector<CarModel>& carModels() {
  using D = CarController::DriveWheels;
  // The rows are filled by position, so their values must follow the field order of CarModel. The
  // table is built on the first call and shared by later ones.
  static const std::vector<CarModel> models = {
      {"Hatch", 1150, 165, 1900, 34, 2.0f, 30, 4500, {0, -0.25f, 0.1f}, D::Front, {1.7f, 0.7f, 3.9f}, 2.5f},
      {"Coupe", 1300, 190, 2600, 30, 2.2f, 36, 6000, {0, -0.3f, 0.0f}, D::Rear, {1.8f, 0.6f, 4.3f}, 2.7f},
      {"Muscle", 1650, 185, 3600, 28, 1.9f, 32, 8000, {0, -0.25f, 0.15f}, D::Rear, {1.9f, 0.7f, 4.7f}, 2.9f},
      {"Rally", 1250, 172, 2400, 36, 2.3f, 24, 5500, {0, -0.3f, 0.0f}, D::All, {1.75f, 0.75f, 4.1f}, 2.6f},
      {"Super", 1400, 200, 3400, 26, 2.5f, 42, 7500, {0, -0.35f, 0.0f}, D::All, {1.95f, 0.55f, 4.5f}, 2.8f},
  };
  return models;
}

CarController* CarTest::buildCar(const CarModel& m, const Vector3& position, float heading) {
  const float radius = 0.34f, travel = 0.25f;
  GameObject* root = GameObject::Create(m.name);
  root->setTag("Player");
  // The mounts are at the root's height; loaded, the wheels sit about 0.5 below it.
  root->transform()->setPosition(position + Vector3(0, 0.55f, 0));
  root->transform()->setRotation(Euler(0, heading, 0));
  auto* rb = root->AddComponent<Rigidbody>();
  rb->mass = m.mass;
  rb->drag = 0.02f;
  rb->angularDrag = 0.05f;
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(root->transform(), false);
  body->transform()->setLocalPosition({0, 0.2f, 0});
  body->AddComponent<BoxCollider>()->size = m.bodySize;

  auto* car = root->AddComponent<CarController>();
  car->maxspeed = m.maxspeed;
  car->engineTorque = m.engineTorque;
  car->steerAngle = m.steerAngle;
  car->grip = m.grip;
  car->suspensionStiffness = m.suspensionStiffness;
  car->brakeTorque = m.brakeTorque;
  car->centerOfMass = m.centerOfMass;
  car->driveWheels = m.drive;
  const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  Ref<WheelCollider>* slots[4] = {&car->FrontLeft, &car->FrontRight, &car->RearLeft, &car->RearRight};
  // The wheels sit 0.1 inside the body's sides: the 1.7 wide Hatch gives 0.75.
  float halfTrack = m.bodySize.x * 0.5f - 0.1f;
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create(names[i]);
    w->transform()->SetParent(root->transform(), false);
    // Even indices go left and the first two go to the front, which must match the order of names
    // and slots. For the Hatch, index 0 lands at x -0.75, z 1.25 and index 3 at x 0.75, z -1.25.
    w->transform()->setLocalPosition({(i % 2 == 0 ? -1.0f : 1.0f) * halfTrack, 0, (i < 2 ? 0.5f : -0.5f) * m.wheelbase});
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = radius;
    wc->suspensionDistance = travel;
    *slots[i] = wc;
  }
  return car;
}

GameObject* CarTest::flatGround(float size) { return staticBox("Ground", {0, -0.5f, 0}, {size, 1, size}); }

GameObject* CarTest::ramp(float z0, float length, float height, float width) {
  GameObject* go = GameObject::Create("Ramp");
  // The position is the middle of the wedge, hence the halves: z0 20 and length 10 put it at z 25.
  go->transform()->setPosition({0, height * 0.5f, z0 + length * 0.5f});
  go->transform()->setLocalScale({width, height, length});
  go->AddComponent<MeshCollider>()->mesh = "wedge";
  return go;
}

void CarTest::drive(CarController* car, float seconds, float throttle, float steer, float brake, float handbrake) {
  // Adding a half rounds to the nearest step, so a quotient just under a whole number does not
  // lose one. Less than half a step runs nothing.
  int n = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < n; ++i) {
    // setInputs takes brake before steer, the reverse of drive's own parameters.
    car->setInputs(throttle, brake, steer, handbrake);
    steps(1);
  }
}

}  // namespace testsupport

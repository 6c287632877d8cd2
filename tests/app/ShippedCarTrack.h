#pragma once
// A test track for the shipped cars: the game's systems, a big flat road, and the drivable car
// prefabs of content/prefabs placed on it, driven by commands step by step (the player's input
// source is taken off, so nothing but the test drives them).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/SceneBuild.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/vehicle/CarController.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

/// The five car models, in the order of the game's car list (GameManager.CurrentPlayer).
inline const char* const kCarModels[] = {"Hatch", "Coupe", "Pickup", "Muscle", "Buggy"};

/// What a car measured on the flat track.
struct CarFigures {
  float topSpeed = 0;    // km/h after a long run at full throttle
  float toHundred = 0;   // seconds from a standstill to 100 km/h
  float grip = 0;        // sideways acceleration held in a steady full-lock circle at speed, in g
  float turnIn = 0;      // degrees of heading in the first second of full lock at 80 km/h
};

/// The four bars of vehicle selection, 0 to 100, from what the car measured.
struct CarRatings {
  int Speed, Handling, Grip, Torque;
};
inline CarRatings ratingsFrom(const CarFigures& f) {
  auto bar = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 5.0f, 100.0f))); };
  return {
      bar((f.topSpeed - 100) / 1.3f),     // 165 km/h is 50, 230 is 100
      bar((f.turnIn - 15) * 6),           // 23 degrees in the first second is 48
      bar((f.grip - 0.7f) * 130),         // 1.1 g is 52
      bar(100 - (f.toHundred - 4) * 9),   // 0-100 in 5 s is 91, in 10 s 46
  };
}

class ShippedCarTrack : public GameRunFixture {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;  // the game's physics step

  void SetUp() override {
    GameRunFixture::SetUp();
    engine::GameObject* ground = engine::GameObject::Create("Road");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {6000, 1, 6000};
  }

  /// The prefab `model` standing on the road at `position` (road height), heading `heading`.
  engine::CarController* placeCar(const std::string& model, engine::Vector3 position = {0, 0, 0}, float heading = 0) {
    engine::GameObject* car = engine::SceneBuild::instantiatePrefab(*eng, model, nullptr);
    car->transform()->setPosition(position + engine::Vector3(0, 0.6f, 0));
    car->transform()->setRotation(engine::Euler(0, heading, 0));
    auto* controller = car->GetComponent<engine::CarController>();
    controller->setInputSource(nullptr);
    return controller;
  }

  /// A wedge ramp rising along +Z from z0.
  engine::GameObject* ramp(float z0, float length, float height, float width = 10) {
    engine::GameObject* go = engine::GameObject::Create("Ramp");
    go->transform()->setPosition({0, height * 0.5f, z0 + length * 0.5f});
    go->transform()->setLocalScale({width, height, length});
    go->AddComponent<engine::MeshCollider>()->mesh = "wedge";
    return go;
  }

  /// One physics step with these commands.
  void stepWith(engine::CarController* car, float throttle, float steer = 0, float brake = 0) {
    car->setInputs(throttle, brake, steer, 0);
    eng->run(1, kStep);
  }
  void driveFor(engine::CarController* car, float seconds, float throttle, float steer = 0, float brake = 0) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) stepWith(car, throttle, steer, brake);
  }
  /// Full throttle until `kmh` (or `limit` seconds); returns the seconds it took.
  float accelerateTo(engine::CarController* car, float kmh, float limit = 60) {
    int n = 0;
    while (car->speed() < kmh && n * kStep < limit) {
      stepWith(car, 1);
      ++n;
    }
    return n * kStep;
  }
  static float heading(engine::CarController* car) { return car->transform()->eulerAngles().y; }
  /// The limit the prefab sets (km/h).
  float maxspeedOf(const std::string& model) {
    engine::CarController* car = placeCar(model, {0, 0, 2900});
    float limit = car->maxspeed;
    engine::GameObject::Destroy(car->gameObject());
    return limit;
  }

  /// Drives a fresh car of `model` through the four measurements.
  CarFigures measure(const std::string& model);
};

inline CarFigures ShippedCarTrack::measure(const std::string& model) {
  CarFigures f;
  engine::CarController* car = placeCar(model, {0, 0, -2800});
  driveFor(car, 0.5f, 0);
  f.toHundred = accelerateTo(car, 100);
  driveFor(car, 50, 1);
  f.topSpeed = car->speed();
  engine::GameObject::Destroy(car->gameObject());

  // Grip: a steady circle at full lock, throttle holding about 90 km/h as far as the tyres let it.
  car = placeCar(model, {1000, 0, 0});
  driveFor(car, 0.5f, 0);
  accelerateTo(car, 90);
  float yawRate = 0, speed = 0;
  for (int i = 0; i < 6 * 120; ++i) {
    float before = heading(car);
    stepWith(car, car->speed() < 90 ? 1.0f : 0.0f, 1);
    if (i >= 4 * 120) {
      yawRate += engine::Mathf::DeltaAngle(before, heading(car)) / kStep / (2 * 120);
      speed += car->speed() / (2 * 120);
    }
  }
  f.grip = (speed / 3.6f) * yawRate * engine::Mathf::Deg2Rad / 9.81f;
  engine::GameObject::Destroy(car->gameObject());

  // Turn-in: full lock from straight at 80 km/h, the heading after one second.
  car = placeCar(model, {-1000, 0, 0});
  driveFor(car, 0.5f, 0);
  accelerateTo(car, 80);
  const float start = heading(car);
  float turned = 0, previous = start;
  for (int i = 0; i < 120; ++i) {
    stepWith(car, 0.3f, 1);
    turned += engine::Mathf::DeltaAngle(previous, heading(car));
    previous = heading(car);
  }
  f.turnIn = turned;
  engine::GameObject::Destroy(car->gameObject());
  eng->run(1, kStep);
  return f;
}

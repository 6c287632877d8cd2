#pragma once
// Helpers for vehicle tests: five car models that differ only in data, a builder that makes a
// car from one, and level pieces (flat ground, a ramp).
#include <string>
#include <vector>

#include "support/PhysicsTestWorld.h"
#include "platform/vehicle/CarController.h"

namespace testsupport {

struct CarModel {
  std::string name;
  float mass;                // kg, on the Rigidbody
  float maxspeed;            // km/h
  float engineTorque;        // N m
  float steerAngle;          // degrees
  float grip;
  float suspensionStiffness;
  float brakeTorque;
  engine::Vector3 centerOfMass;
  engine::CarController::DriveWheels drive;
  engine::Vector3 bodySize;          // the body collider
  float wheelbase;           // metres between the axles
};

/// The game's five car models.
const std::vector<CarModel>& carModels();

class CarTest : public PhysicsTest {
 protected:
  /// A car of `model` on the ground at `position` (ground height), heading `heading` degrees.
  engine::CarController* buildCar(const CarModel& model, const engine::Vector3& position = {0, 0, 0}, float heading = 0);
  /// A big flat ground whose top is at y = 0.
  engine::GameObject* flatGround(float size = 2000);
  /// A wedge ramp rising along +Z: `length` long, `height` high, `width` wide, its low edge at z0.
  engine::GameObject* ramp(float z0, float length, float height, float width = 10);
  /// Drives with fixed commands for `seconds`.
  void drive(engine::CarController* car, float seconds, float throttle, float steer = 0, float brake = 0, float handbrake = 0);
};

}  // namespace testsupport

#pragma once
// The scene's record of the player's car and the vehicle camera that shows it. A car whose
// root object is tagged "Player" registers itself when it is enabled and no other car is the
// player's; a vehicle camera registers itself when enabled, and SetTarget on it makes its car
// the player's. The record holds handles, so a destroyed car or camera reads as absent, and it
// is emptied when a scene is unloaded.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace engine {

class CarCamera;
class CarController;

class VehicleRegistry final : public EngineSystem {
 public:
  /// The registry of the running engine, made on first use.
  static VehicleRegistry& Instance();

  /// The player's car, or null.
  CarController* activePlayerVehicle() const;
  /// The vehicle camera, or null.
  CarCamera* activePlayerCamera() const;

  void RegisterPlayerVehicle(CarController* car);
  void DeRegisterPlayerVehicle();
  void RegisterPlayerCamera(CarCamera* camera);
  void DeRegisterPlayerCamera();

  void sceneUnloading() override;

 private:
  Ref<CarController> vehicle_;
  Ref<CarCamera> camera_;
};

}  // namespace engine

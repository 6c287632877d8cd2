/*
 * Holds one car and one camera in two independent handles. Registering replaces whatever the slot
 * held, and the getters read the handle at the moment of the call.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include "platform/core/Engine.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace engine {

VehicleRegistry& VehicleRegistry::Instance() {
  return Engine::current().ensureSystem<VehicleRegistry>();
}

CarController* VehicleRegistry::activePlayerVehicle() const { return vehicle_.get(); }
CarCamera* VehicleRegistry::activePlayerCamera() const { return camera_.get(); }
void VehicleRegistry::RegisterPlayerVehicle(CarController* car) { vehicle_ = car; }
// Takes no car to compare with: the slot is emptied even if another car has registered since.
void VehicleRegistry::DeRegisterPlayerVehicle() { vehicle_.reset(); }
void VehicleRegistry::RegisterPlayerCamera(CarCamera* camera) { camera_ = camera; }
void VehicleRegistry::DeRegisterPlayerCamera() { camera_.reset(); }

void VehicleRegistry::sceneUnloading() {
  vehicle_.reset();
  camera_.reset();
}

}  // namespace engine

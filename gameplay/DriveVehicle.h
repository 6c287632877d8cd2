#pragma once
// On the walking driver: when the driver stands in a car's door-handle zone and the player asks
// to get in (key F held in simple mode, the shared get-in request in touch mode), takes the
// driver out of the player's control and plays the boarding, one step per animation run:
// walk to the handle, open the door, slide to the seat, close the door, sit. Seated, the vehicle
// camera takes the car and the level's countdown is asked for (every frame; it starts once).
// From the first boarding step the driver is a child of the car, so the seated driver rides
// along. Seated, the driver gets out when the player asks (key F held in simple mode, the
// get-out button in touch mode) and the car has all but stopped: out of the seat to the door
// handle, the door shut behind, and the driver walks again. Getting out hands the car to its
// traffic-driver record (`AIVehicle`), which leaves it empty; a car without one keeps its
// driver seated.
#include "gameplay/CarComponents.h"
#include "gameplay/CharacterComponents.h"
#include "gameplay/PlayerCarStatus.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class AIVehicle;

namespace engine {
class Animator;
class CarController;
}  // namespace engine

class DriveVehicle : public engine::Component {
  ENGINE_COMPONENT(DriveVehicle, engine::Component)
 public:
  CharacterComponents characterComponents;
  PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
  bool gettingOnCar = false;   // the boarding (or getting out) runs
  bool gettingOnBike = false;  // no motorbike in this game: stays false
  engine::Ref<engine::Animator> m_Animator;             // on this object, found at start
  engine::Ref<CarComponents> carComponents;             // of the car being boarded
  engine::Ref<AIVehicle> m_AIVehicle;                   // the car's traffic-driver record, written on getting out
  engine::Ref<engine::CarController> m_VehicleControl;  // the car's drive component; not used further
  engine::Ref<engine::Transform> handleTrigger;
  engine::Ref<engine::Transform> door;
  engine::Ref<engine::Transform> sitPoint;
  engine::Ref<engine::GameObject> Vehicle;              // root of the car being boarded

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  /// Switches the driver's walking components; `active` false also makes the body kinematic.
  void ComponentsStatus(bool active);
  /// One frame of the boarding sequence.
  void GetinCar();

  static void reflect(engine::TypeBuilder<DriveVehicle>& t);

 private:
  float stateTime() const;
  void advance(float carStatus);
  bool wantsToBoard() const;
  bool wantsToLeave() const;
  bool carAtRest() const;
  static constexpr float kAtRest = 0.5f;  // m/s: slow enough to step out of the car
  void moveTowards(engine::Transform* target, float metresPerSecond, float degreesPerSecond);
  static void setPrompt(bool shown);
  void sit();
};

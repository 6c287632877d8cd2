#pragma once
// The gameplay scene's input manager, reached through `manager`. It holds the control mode,
// the get-in prompt button, and the shared `driving` request that the get-in and get-out
// buttons set in touch mode. A press is taken only when the previous one is at least 3 s of
// game time old (`drivingTimer` counts that down), so a double tap does not get in and out.
#include "gameplay/ControlMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
template <class T> class TypeBuilder;
}  // namespace engine

class GameControl : public engine::Component {
  ENGINE_COMPONENT(GameControl, engine::Component)
 public:
  /// The scene's input manager: the last one created; reads null once it is destroyed.
  static engine::Ref<GameControl> manager;
  /// The player asks to be in a car (touch mode). Set true whenever a GameControl is created.
  static bool driving;

  ControlMode controlMode = ControlMode::simple;
  engine::Ref<engine::GameObject> getInVehicle;  // the get-in prompt button
  float drivingTimer = 0;                        // seconds until the next press is taken

  static void reflect(engine::TypeBuilder<GameControl>& t);

  /// Bound to the get-in button: with no press in the last 3 s, asks to drive.
  void GetInVehicle();
  /// Bound to the get-out button: with no press in the last 3 s, asks to leave the car.
  void GetOutVehicle();

  void Awake() override;
  void Update() override;
};

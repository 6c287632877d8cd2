#pragma once
// The "CarTrack" fixture scene: a level controller with ten levels per mode, a straight 2 km
// road, the player's car (vehicle controller, nitro, car detector, barrel roller) at the spawn
// point, and level content along the road: a checkpoint at z 50, the finish at 100, a kill zone
// at 150, two coins at 200 and 206, a camera zone at 250, boost pads at 300 and 330, a braking
// zone at 400, a crate with a rigid body at 500, a rock without one at 600, an untagged
// trigger at 700, and two raised stunt-roll triggers at 800 (with a cut-away camera and a scene
// tween) and 830 (the last roller, with its own camera).
#include "support/CarWorld.h"
#include "gameplay/CarDetector.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/NosBoost.h"
#include "gameplay/_GameController.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace testsupport {

class CarTrack : public CarWorld {
 protected:
  /// Loads the track and runs two frames so that everything has started.
  void loadTrack() {
    load("CarTrack");
    frames(2);
    car = find("PlayerCar");
    body = car->GetComponent<engine::Rigidbody>();
    controller = car->GetComponent<engine::CarController>();
    detector = car->GetComponent<CarDetector>();
    nitro = car->GetComponent<NosBoost>();
    auto* gc = find("GameController");
    level = gc->GetComponent<_GameController>();
    presentation = gc->GetComponent<GamePlayController>();
  }
  /// Puts the car on the road at `z`, heading +Z at `speed` m/s, wheels on the ground.
  void launch(float z, float speed) {
    body->setPosition({0, 0.55f, z});
    body->setRotation(engine::Identity());
    body->setVelocity({0, 0, speed});
    body->setAngularVelocity({0, 0, 0});
  }
  /// Puts the car `height` above the road at `z`, drifting at exactly `speed` m/s along +Z:
  /// no gravity, no drag, no air forces, so the speed it meets the next trigger with is the
  /// speed set. `euler` is the car's attitude (the drift stays along +Z).
  void coast(float z, float speed, float height = 1.5f, engine::Vector3 euler = {0, 0, 0}) {
    body->useGravity = false;
    body->drag = 0;
    controller->airDrag = 0;
    controller->downforce = 0;
    controller->airStability = 0;
    body->setPosition({0, height, z});
    body->setRotation(engine::Euler(euler));
    body->setVelocity({0, 0, speed});
    body->setAngularVelocity({0, 0, 0});
  }
  /// Runs single frames until `done` holds (at most `limit` frames); false if it never did.
  template <class F>
  bool framesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::CarController* controller = nullptr;
  CarDetector* detector = nullptr;
  NosBoost* nitro = nullptr;
  _GameController* level = nullptr;
  GamePlayController* presentation = nullptr;
};

}  // namespace testsupport

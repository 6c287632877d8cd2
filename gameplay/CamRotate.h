#pragma once
// On a show-room camera: orbits a vehicle slowly about the world up axis; a one-finger drag
// spins it faster either way and widens the view, which narrows again once the finger lifts.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class CamRotate : public engine::Component {
  ENGINE_COMPONENT(CamRotate, engine::Component)
 public:
  float cameraRotateSpeed = 5;
  engine::Ref<engine::Transform> vehicleRoot;  // the point orbited
  float x = 0;                                 // orbit step, degrees per frame
  float y = 0;                                 // not read
  bool inBackGround = false;                   // not read

  void Update() override;
  static void reflect(engine::TypeBuilder<CamRotate>& t);
};

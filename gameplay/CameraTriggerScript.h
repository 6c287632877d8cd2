#pragma once
// The camera shot of a camera zone: where the car's side camera moves to, how it turns and for
// how long. The car detector reads it when the car flies through the zone fast enough.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/math/Math.h"

class CameraTriggerScript : public engine::Component {
  ENGINE_COMPONENT(CameraTriggerScript, engine::Component)
 public:
  float Duration = 0;                  // seconds of game time
  engine::Vector3 SideCamPos{0};       // target local position of the side camera
  engine::Vector3 SideCamRot{0};       // target local Euler rotation, degrees

  static void reflect(engine::TypeBuilder<CameraTriggerScript>& t);
};

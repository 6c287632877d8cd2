#pragma once
// Poses a driver's body parts from what its Animator plays: a walk cycle whose stride follows
// the Forward parameter, a breathing idle, reaching for the door, climbing in, sitting with
// hands on the wheel, and the way back out. The parts are the driver model's joints (hips,
// torso, head, arms, legs, see scripts/assets/drivers.py); the rig object is lowered to put
// the seated driver on the seat, inside the car. `model` gives every part its mesh, so one
// field picks which of the four people this driver is.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Animator;
class Model;
class Transform;
struct AnimatorStateInfo;
}  // namespace engine

class DriverPose : public engine::Component {
  ENGINE_COMPONENT(DriverPose, engine::Component)
 public:
  std::shared_ptr<engine::Model> model;  // a driver model; empty keeps the parts' own meshes
  engine::Ref<engine::Transform> rig, torso, head, armL, armR, legL, legR;
  float strideRate = 1.6f;  // walk cycles per second at Forward 1

  /// Joint angles in degrees about each part's X axis (positive swings it backwards), the
  /// rig's drop in metres.
  struct Pose {
    float legL = 0, legR = 0, armL = 0, armR = 0, torso = 0, drop = 0;
    float armSpread = 0;  // degrees out from the body (Z axis)
  };
  /// The pose for an animator state at `cycle` (the walk phase in cycles).
  static Pose poseFor(const engine::AnimatorStateInfo& state, float forward, float cycle);
  /// How far the rig drops to seat the driver (the seated hips on a car's seat).
  static constexpr float kSeatDrop = 0.18f;

  void Awake() override;
  void LateUpdate() override;

  static void reflect(engine::TypeBuilder<DriverPose>& t);

 private:
  void apply(const Pose& p);
  float cycle_ = 0;
};

/*
 * Turns the animator's state into joint angles and writes them to the driver's parts each frame.
 * LateUpdate reads the state and the Forward parameter, advances cycle_, gets a Pose from poseFor
 * and passes it to apply. poseFor depends on its arguments alone and blends between fixed key
 * poses, so cycle_ is the only value carried from frame to frame.
 */
#include "gameplay/DriverPose.h"

#include <cmath>

#include "platform/character/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

ENGINE_REGISTER_COMPONENT(DriverPose)

void DriverPose::reflect(engine::TypeBuilder<DriverPose>& t) {
  t.field("model", &DriverPose::model)
      .field("rig", &DriverPose::rig)
      .field("torso", &DriverPose::torso)
      .field("head", &DriverPose::head)
      .field("armL", &DriverPose::armL)
      .field("armR", &DriverPose::armR)
      .field("legL", &DriverPose::legL)
      .field("legR", &DriverPose::legR)
      .field("strideRate", &DriverPose::strideRate);
}

namespace {

using Pose = DriverPose::Pose;

// Seated: thighs forward, hands forward and down to the wheel.
constexpr Pose kSeated{-88, -88, -62, -62, -6, DriverPose::kSeatDrop, 8};
// Reaching for the handle with the hand nearer the door.
constexpr Pose kReach{0, 0, -4, -75, 0, 0, 0};

// The values are listed in the order Pose declares its fields; a field added or moved there must
// be matched here and in the key poses above.
Pose mix(const Pose& a, const Pose& b, float t) {
  t = engine::Mathf::Clamp01(t);
  auto l = [t](float x, float y) { return x + (y - x) * t; };
  return {l(a.legL, b.legL), l(a.legR, b.legR), l(a.armL, b.armL), l(a.armR, b.armR),
          l(a.torso, b.torso), l(a.drop, b.drop), l(a.armSpread, b.armSpread)};
}

// Eases in and out, with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5.
float smooth(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

Pose DriverPose::poseFor(const engine::AnimatorStateInfo& state, float forward, float cycle) {
  const float t = state.normalizedTime;
  const float phase = std::sin(cycle * 2 * engine::Mathf::PI);
  if (state.IsName("Drive Car")) {
    const std::string& m = state.motion;
    // Doubling the time completes the reach at half the clip, before DriveVehicle starts to swing
    // the door at 0.6.
    if (m == "OpenDoor") return mix(Pose{}, kReach, smooth(t * 2));
    if (m == "GetIn") return mix(kReach, kSeated, smooth(t));
    if (m == "RollDoor" || m == "Sit") return kSeated;
    if (m == "GetOut") return mix(kSeated, kReach, smooth(t));
    if (m == "CloseDoor") return mix(kReach, Pose{}, smooth(t));
    return kSeated;
  }
  if (state.IsName("Airborne")) return Pose{-25, 10, -40, -40, 4, 0, 25};
  // Grounded: a stride that grows with speed, arms against the legs; standing, a slow sway.
  float stride = engine::Mathf::Clamp01(std::fabs(forward)) * 32;
  Pose p;
  // At Forward 0.5 the stride is 16 degrees; a quarter into the cycle the left leg is at 16, the
  // right at -16, and the arms at -11.2 and 11.2.
  p.legL = stride * phase;
  p.legR = -stride * phase;
  p.armL = -stride * 0.7f * phase;
  p.armR = stride * 0.7f * phase;
  p.torso = engine::Mathf::Clamp01(std::fabs(forward)) * 6;
  p.armSpread = 4 + 1.5f * std::sin(cycle * 0.9f);
  return p;
}

void DriverPose::Awake() {
  if (!model) return;
  engine::Transform* parts[] = {torso.get(), head.get(), armL.get(), armR.get(), legL.get(), legR.get()};
  for (engine::Transform* part : parts) {
    if (!part) continue;
    // Each part keeps its node name; only the person changes.
    if (auto* r = part->gameObject()->GetComponent<engine::MeshRenderer>()) r->model = model;
  }
  // The hips have no field of their own, so they are found by name under the rig.
  if (rig)
    if (engine::Transform* hips = rig.get()->Find("Hips"))
      if (auto* r = hips->gameObject()->GetComponent<engine::MeshRenderer>()) r->model = model;
}

void DriverPose::LateUpdate() {
  auto* animator = gameObject()->GetComponent<engine::Animator>();
  engine::AnimatorStateInfo state;
  float forward = 0;
  if (animator && animator->controller) {
    state = animator->GetCurrentAnimatorStateInfo(0);
    if (animator->HasParameter("Forward")) forward = animator->GetFloat("Forward");
  }
  // With strideRate 1.6, Forward 1 gives 2.0 cycles per second and 0.5 gives 1.2. Standing or in
  // another state, the cycle creeps on at 0.25.
  float rate = state.IsName("Grounded") && std::fabs(forward) > 0.05f ? strideRate * std::fabs(forward) + 0.4f : 0.25f;
  // Wrapping keeps the float small enough to stay precise, and doing so at a whole number of
  // cycles keeps the legs from jumping.
  cycle_ = engine::Mathf::Repeat(cycle_ + rate * engine::Time::deltaTime(), 1000.0f);
  apply(poseFor(state, forward, cycle_));
}

void DriverPose::apply(const Pose& p) {
  auto turn = [](engine::Transform* t, float x, float z) {
    if (t) t->setLocalRotation(engine::Euler(x, 0, z));
  };
  turn(legL.get(), p.legL, 0);
  turn(legR.get(), p.legR, 0);
  // The driver's left is -X: spreading the left arm out turns it one way about Z, the right the other.
  turn(armL.get(), p.armL, -p.armSpread);
  turn(armR.get(), p.armR, p.armSpread);
  turn(torso.get(), p.torso, 0);
  // The rig's local position is overwritten each frame, so an offset set elsewhere would not last.
  if (rig) rig->setLocalPosition({0, -p.drop, 0});
}

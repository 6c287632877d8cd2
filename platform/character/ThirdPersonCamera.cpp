/*
 * Keeps the rig behind and above its target. The first LateUpdate with a target places it through
 * Snap; later ones ease the position, and optionally the heading, towards where desiredPosition
 * puts it, then aim at the target again.
 */
#include "platform/character/ThirdPersonCamera.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ThirdPersonCamera)

void ThirdPersonCamera::reflect(TypeBuilder<ThirdPersonCamera>& t) {
  t.field("target", &ThirdPersonCamera::target)
      .field("distance", &ThirdPersonCamera::distance)
      .field("height", &ThirdPersonCamera::height)
      .field("lookHeight", &ThirdPersonCamera::lookHeight)
      .field("followDamping", &ThirdPersonCamera::followDamping)
      .field("turnDamping", &ThirdPersonCamera::turnDamping)
      .method("Snap", &ThirdPersonCamera::Snap);
}

// The target must be set; both callers return early without one. At yaw 0, distance 4 and height 2
// give an offset of (0, 2, -4).
Vector3 ThirdPersonCamera::desiredPosition(float yawDegrees) const {
  Vector3 back = Euler(0, yawDegrees, 0) * Vec3::back;
  return target->position() + back * distance + Vec3::up * height;
}

void ThirdPersonCamera::Snap() {
  Transform* t = target.get();
  if (!t) return;
  // With no turn damping the heading is taken from the rig's own rotation, once, and later snaps
  // reuse it.
  if (!placed_ || turnDamping > 0) yaw_ = turnDamping > 0 ? t->eulerAngles().y : transform()->eulerAngles().y;
  transform()->setPosition(desiredPosition(yaw_));
  transform()->LookAt(t->position() + Vec3::up * lookHeight);
  placed_ = true;
}

void ThirdPersonCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) {
    // Forgetting the placement makes the next target be snapped to instead of glided to.
    placed_ = false;
    return;
  }
  if (!placed_) {
    Snap();
    return;
  }
  const float dt = Time::deltaTime();
  // Exponential approach: the same feel at any frame rate.
  if (turnDamping > 0) yaw_ = Mathf::LerpAngle(yaw_, t->eulerAngles().y, 1.0f - std::exp(-turnDamping * dt));
  // With damping 6 and a 0.02 s frame the rig covers 1 - exp(-0.12), about 11% of the gap.
  Vector3 p = Lerp(transform()->position(), desiredPosition(yaw_), 1.0f - std::exp(-followDamping * dt));
  transform()->setPosition(p);
  transform()->LookAt(t->position() + Vec3::up * lookHeight);
}

}  // namespace engine

/*
 * Publishes a wheel's editable fields, refuses bad values when the wheel wakes, and hands out the
 * contact that CarController, a friend of the class, keeps in its private members.
 */
#include "platform/vehicle/WheelCollider.h"

#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SetupError.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WheelCollider)

void WheelCollider::reflect(TypeBuilder<WheelCollider>& t) {
  t.field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("wheelModel", &WheelCollider::wheelModel);
}

std::string WheelCollider::validate() const {
  // Negated on purpose: a NaN radius fails `radius > 0` and is refused, where `radius <= 0` would
  // let it pass.
  if (!(radius > 0)) return fieldError(*this, "radius", "must be greater than 0 (is " + formatNumber(radius) + ")");
  if (suspensionDistance < 0) return fieldError(*this, "suspensionDistance", "must not be negative");
  return {};
}

void WheelCollider::Awake() {
  if (std::string problem = validate(); !problem.empty())
    throw std::runtime_error(objectPath(gameObject()) + ": " + problem);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  // The pointer comes from the handle at this moment, not from the copied contact, so a collider
  // destroyed since the step reads as null.
  hit.collider = hitCollider_.get();
  return true;
}

}  // namespace engine

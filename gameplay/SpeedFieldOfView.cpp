/*
 * Each frame turns the speed of the car the rig follows into a 0..1 share between the two
 * thresholds, and eases a stored offset towards that share of the maximum. The offset goes to the
 * camera rig on the same object; disabling clears both.
 */
#include "gameplay/SpeedFieldOfView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

ENGINE_REGISTER_COMPONENT(SpeedFieldOfView)

void SpeedFieldOfView::reflect(engine::TypeBuilder<SpeedFieldOfView>& t) {
  t.field("fromSpeed", &SpeedFieldOfView::fromSpeed)
      .field("fullSpeed", &SpeedFieldOfView::fullSpeed)
      .field("extraAtFull", &SpeedFieldOfView::extraAtFull)
      .field("easing", &SpeedFieldOfView::easing);
}

void SpeedFieldOfView::Update() {
  auto* rig = GetComponent<engine::CarCamera>();
  const float dt = engine::Time::deltaTime();
  if (!rig || dt <= 0) return;
  const engine::CarController* car = rig->target();
  const float speed = car ? std::fabs(car->speed()) : 0.0f;
  const float span = std::max(1.0f, fullSpeed - fromSpeed);
  const float want = extraAtFull * engine::Mathf::Clamp01((speed - fromSpeed) / span);
  // Exponential easing does not depend on frame rate: at 2.5 per second a 0.1 s frame closes about
  // 22 % of the gap.
  extra_ = engine::Mathf::Lerp(extra_, want, 1 - std::exp(-easing * dt));
  rig->extraFieldOfView = extra_;
}

void SpeedFieldOfView::OnDisable() {
  extra_ = 0;
  if (auto* rig = GetComponent<engine::CarCamera>()) rig->extraFieldOfView = 0;
}

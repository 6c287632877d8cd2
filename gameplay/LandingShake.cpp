/*
 * Turns the flight of the rig's target car into a fading shake of the camera's local pose. Start
 * stores the rest pose, Update measures each flight and starts a shake at touchdown, and pose()
 * places the camera relative to rest. An elapsed_ at or past duration means no shake is running.
 */
#include "gameplay/LandingShake.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

ENGINE_REGISTER_COMPONENT(LandingShake)

void LandingShake::reflect(engine::TypeBuilder<LandingShake>& t) {
  t.field("minAirTime", &LandingShake::minAirTime)
      .field("minImpactSpeed", &LandingShake::minImpactSpeed)
      .field("fullImpactSpeed", &LandingShake::fullImpactSpeed)
      .field("duration", &LandingShake::duration)
      .field("maxOffset", &LandingShake::maxOffset)
      .field("maxRoll", &LandingShake::maxRoll);
}

void LandingShake::Start() {
  auto* rig = GetComponent<engine::CarCamera>();
  if (engine::Camera* cam = rig ? rig->camera() : nullptr) {
    restPosition_ = cam->transform()->localPosition();
    restRotation_ = cam->transform()->localRotation();
    rested_ = true;
  }
}

float LandingShake::strength() const {
  // The fade is squared: halfway through duration a quarter of power_ is left. Testing duration
  // here also keeps the division below from dividing by zero.
  if (elapsed_ >= duration || duration <= 0) return 0;
  const float left = 1 - elapsed_ / duration;
  return power_ * left * left;
}

void LandingShake::pose(const engine::Vector3& offset, float roll) {
  auto* rig = GetComponent<engine::CarCamera>();
  engine::Camera* cam = rig ? rig->camera() : nullptr;
  // Without a camera at Start there is no rest pose to return to, so the camera is left alone.
  // Offsets are added to the stored rest pose, not the current one, so they never pile up.
  if (!cam || !rested_) return;
  cam->transform()->setLocalPosition(restPosition_ + offset);
  cam->transform()->setLocalRotation(restRotation_ * engine::Euler(0, 0, roll));
}

void LandingShake::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;  // paused: the camera holds where it is
  auto* rig = GetComponent<engine::CarCamera>();
  const engine::CarController* car = rig ? rig->target() : nullptr;
  const engine::Rigidbody* body = car ? car->rigidbody() : nullptr;
  if (body && !car->isGrounded()) {
    air_ += dt;
    // The peak is kept because contact may already have slowed the fall by the frame that sees the
    // car grounded.
    falling_ = std::max(falling_, -body->velocity().y);
  } else {
    // Losing the target in mid-air also ends up here; with no body the flight is just cleared.
    if (body && air_ >= minAirTime && falling_ > minImpactSpeed) {
      const float span = std::max(0.01f, fullImpactSpeed - minImpactSpeed);
      // Falling at 11 with limits 6 and 16 gives 0.5 * 0.7 + 0.3 = 0.65; the weakest shake still
      // starts near 0.3.
      power_ = engine::Mathf::Clamp01((falling_ - minImpactSpeed) / span) * 0.7f + 0.3f;
      elapsed_ = 0;
      ++shakes_;
    }
    air_ = 0;
    falling_ = 0;
  }
  if (elapsed_ >= duration) return;
  // The step that passes duration still reaches pose() with strength 0, which puts the camera
  // exactly back at rest.
  elapsed_ += dt;
  const float s = strength();
  // Fixed frequencies, so a replay shakes the same way.
  const float t = elapsed_ * 2 * engine::Mathf::PI;
  const engine::Vector3 offset(std::sin(t * 13.0f) * 0.5f, std::sin(t * 19.0f + 1.3f), 0);
  pose(offset * (maxOffset * s), std::sin(t * 11.0f + 0.4f) * maxRoll * s);
}

// Update no longer runs to finish a shake, so the camera is returned to rest here and the
// unfinished flight is forgotten.
void LandingShake::OnDisable() {
  elapsed_ = 1e9f;
  air_ = falling_ = 0;
  pose(engine::Vector3(0), 0);
}

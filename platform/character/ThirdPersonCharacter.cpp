#include "platform/character/ThirdPersonCharacter.h"

#include <cmath>

#include "platform/character/Animator.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter)

void ThirdPersonCharacter::reflect(TypeBuilder<ThirdPersonCharacter>& t) {
  t.field("moveSpeed", &ThirdPersonCharacter::moveSpeed)
      .field("movingTurnSpeed", &ThirdPersonCharacter::movingTurnSpeed)
      .field("stationaryTurnSpeed", &ThirdPersonCharacter::stationaryTurnSpeed)
      .field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance)
      .field("groundLayers", &ThirdPersonCharacter::groundLayers);
}

namespace {

Rigidbody* dynamicBody(const Component* c) {
  Rigidbody* body = c->GetComponent<Rigidbody>();
  return body && body->enabled() && !body->isKinematic ? body : nullptr;
}

Vector3 flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

void ThirdPersonCharacter::Start() {
  animator_ = GetComponent<Animator>();
  // The capsule stays upright; turning is done here, not by the physics.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezeRotation;
}

void ThirdPersonCharacter::OnDisable() {
  move_ = {0, 0, 0};
  forward_ = turn_ = 0;
}

void ThirdPersonCharacter::Move(const Vector3& move) { move_ = flat(move); }

void ThirdPersonCharacter::checkGround(Rigidbody* body) {
  if (!body) {  // a bare Transform walks on whatever height it has
    grounded_ = touching_ = true;
    groundNormal_ = Vec3::up;
    return;
  }
  // From a little above the feet (inside the capsule, which the ray therefore does not hit).
  const float lift = 0.1f;
  RaycastHit hit;
  Vector3 origin = transform()->position() + Vec3::up * lift;
  if (Physics::Raycast(origin, Vec3::down, hit, lift + groundCheckDistance, groundLayers)) {
    grounded_ = true;
    touching_ = hit.distance <= lift + kSkin;
    groundNormal_ = hit.normal;
  } else {
    grounded_ = touching_ = false;
    groundNormal_ = Vec3::up;
  }
}

void ThirdPersonCharacter::FixedUpdate() {
  const float dt = Time::deltaTime();
  Rigidbody* body = dynamicBody(this);
  checkGround(body);

  Vector3 move = move_;
  float magnitude = Magnitude(move);
  if (magnitude > 1) {
    move /= magnitude;
    magnitude = 1;
  }
  Transform* t = transform();
  if (magnitude > 1e-4f) {
    Vector3 local = glm::inverse(t->rotation()) * move;
    turn_ = std::atan2(local.x, local.z);
    forward_ = local.z;
  } else {
    turn_ = forward_ = 0;
  }

  // Turn towards the move direction, at most this step's share of the turn speed.
  float turnSpeed = Mathf::Lerp(stationaryTurnSpeed, movingTurnSpeed, std::fabs(forward_));
  float turnDegrees = Mathf::Clamp(turn_ * Mathf::Rad2Deg, -turnSpeed * dt, turnSpeed * dt);
  if (turnDegrees != 0) t->setRotation(AngleAxis(turnDegrees, Vec3::up) * t->rotation());

  Vector3 velocity = Normalized(flat(t->forward())) * (moveSpeed * std::max(0.0f, forward_));
  if (body) {
    if (grounded_) {
      // Along the slope, so walking up a ramp does not push into it nor down it lift off.
      Vector3 n = groundNormal_;
      Vector3 v = velocity - n * glm::dot(velocity, n);
      // Still above the ground (a step down): keep falling onto it rather than hover.
      if (!touching_) v.y += std::min(0.0f, body->velocity().y);
      body->setVelocity(v);
    }
  } else {
    t->setPosition(t->position() + velocity * dt);
  }
  updateAnimator();
}

void ThirdPersonCharacter::updateAnimator() {
  Animator* a = animator_.get();
  if (!a) {  // added after this component started
    animator_ = GetComponent<Animator>();
    a = animator_.get();
  }
  if (!a) return;
  if (a->HasParameter("Forward")) a->SetFloat("Forward", forward_);
  if (a->HasParameter("Turn")) a->SetFloat("Turn", turn_);
  if (a->HasParameter("OnGround")) a->SetBool("OnGround", grounded_);
}

}  // namespace engine

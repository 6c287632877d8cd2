/*
 * Each frame asks every wheel for its slip and turns it into a fractional number of puffs owed,
 * then emits the whole ones at the contact patch. The fraction stays with its wheel for the next
 * frame, which keeps the rate right at high frame rates.
 */
#include "gameplay/TyreSmoke.h"

#include "gameplay/WheelSlip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

ENGINE_REGISTER_COMPONENT(TyreSmoke)

void TyreSmoke::reflect(engine::TypeBuilder<TyreSmoke>& t) {
  t.field("smoke", &TyreSmoke::smoke)
      .field("minSlip", &TyreSmoke::minSlip)
      .field("puffsPerSecond", &TyreSmoke::puffsPerSecond)
      .field("carried", &TyreSmoke::carried);
}

void TyreSmoke::Update() {
  const float dt = engine::Time::deltaTime();
  engine::ParticleSystem* emitter = smoke.get();
  auto* car = GetComponent<engine::CarController>();
  if (dt <= 0 || !emitter || !emitter->isActiveAndEnabled() || !car || engine::RenderSystem::visualsSkipped()) return;
  const engine::Rigidbody* body = car->rigidbody();
  const engine::Vector3 drift = body ? body->velocity() * carried : engine::Vector3(0, 0, 0);
  const engine::WheelCollider* wheels[4] = {car->FrontLeft.get(), car->FrontRight.get(), car->RearLeft.get(),
                                            car->RearRight.get()};
  for (size_t i = 0; i < 4; ++i) {
    const engine::WheelCollider* wheel = wheels[i];
    const float slip = wheel ? wheelSlip(*car, *wheel) : 0.0f;
    if (slip < minSlip) {
      // Dropped on regaining grip, so a later slide does not begin with a leftover fraction.
      owed_[i] = 0;
      continue;
    }
    // At 22 per second, slip 0.5 and a 0.016 s frame this adds 0.176, so the sixth frame reaches
    // 1.056: one puff goes out and 0.056 stays.
    owed_[i] += puffsPerSecond * slip * dt;
    const int puffs = static_cast<int>(owed_[i]);
    if (puffs == 0) continue;
    owed_[i] -= static_cast<float>(puffs);
    engine::WheelHit hit;
    wheel->GetGroundHit(hit);
    emitter->EmitAt(hit.point + hit.normal * (wheel->radius * 0.5f), puffs, drift);
  }
}

/*
 * Each frame, LateUpdate turns the car's motion into two sounds: a one-shot on touchdown and a
 * loop whose volume follows slideOf. The flight time and the loop's current level carry over
 * between frames; the rest is read afresh from the car.
 */
#include "platform/vehicle/TyreSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/WheelCollider.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TyreSounds)

void TyreSounds::reflect(TypeBuilder<TyreSounds>& t) {
  t.field("car", &TyreSounds::car)
      .field("screech", &TyreSounds::screech)
      .field("landing", &TyreSounds::landing)
      .field("screechVolume", &TyreSounds::screechVolume)
      .field("minAirTime", &TyreSounds::minAirTime);
}

float TyreSounds::slideOf(const CarController& car) {
  const Rigidbody* body = car.rigidbody();
  if (!body || !car.isGrounded()) return 0;
  float skid = 0;
  for (const WheelCollider* w : car.allWheelColliders()) skid = std::max(skid, w->skid());
  // Sideways motion of the body: a slide the tyres have not caught yet.
  const float sideways = std::fabs(glm::dot(body->velocity(), car.transform()->right()));
  // Sideways speed up to 1.5 m/s counts as no slide and 5.5 m/s as a full one: 3.5 m/s gives (3.5
  // - 1.5) / 4 = 0.5.
  const float slide = Mathf::Clamp01((sideways - 1.5f) / 4.0f);
  // A standing car that spins its wheels a little makes no noise.
  const float moving = Mathf::Clamp01(glm::length(body->velocity()) / 5.0f);
  return std::max(Mathf::Clamp01((skid - 0.1f) / 0.5f), slide) * moving;
}

void TyreSounds::LateUpdate() {
  CarController* c = car.get();
  if (!c) c = VehicleRegistry::Instance().activePlayerVehicle();
  const float dt = Time::deltaTime();
  const bool on = c && c->engineSoundOn;
  const bool inAir = c && !c->isGrounded();

  // Touchdown after a real flight.
  if (c && !inAir && air_ >= minAirTime && on)
    if (AudioSource* thump = landing.get(); thump && thump->isActiveAndEnabled()) {
      thump->volume = Mathf::Clamp(0.4f + air_ * 0.4f, 0.4f, 1.0f);
      thump->Play();
    }
  // Updated after the touchdown test, which needs the whole flight's time. Without a car it drops
  // to 0, so no old flight thumps later.
  air_ = inAir ? air_ + dt : 0;

  AudioSource* s = screech.get();
  if (!s) return;
  const float target = on ? slideOf(*c) * screechVolume : 0.0f;
  // The level moves by at most 4 per second, so silence to 0.7 takes about 0.175 s. Switching the
  // sounds off fades the loop the same way before it stops.
  level_ = Mathf::MoveTowards(level_, target, 4.0f * dt);
  s->volume = level_;
  s->pitch = 0.9f + 0.2f * level_;
  if (level_ > 0.01f && !s->isPlaying() && s->isActiveAndEnabled()) s->Play();
  if (level_ <= 0.01f && s->isPlaying()) s->Stop();
}

}  // namespace engine

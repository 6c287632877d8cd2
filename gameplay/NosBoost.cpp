/*
 * Runs the car's nitro in the physics step: FixedUpdate calls Nitro, which either fires or takes
 * the wind-down and refill path. A boost pad and the held key meet in one test there; UseBoost
 * only raises usingNitro and schedules BoastTime to lower it. The flag once carries the fact that
 * a boost has fired into later steps, so the wind-down runs a single time per boost. Start must
 * have read currentMaxSpeed first, because both paths set the top speed from it.
 */
#include "gameplay/NosBoost.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarUserControl.h"

ENGINE_REGISTER_COMPONENT(NosBoost)

using engine::Mathf::Lerp;
using engine::Mathf::MoveTowards;

void NosBoost::reflect(engine::TypeBuilder<NosBoost>& t) {
  t.field("nitroStrength", &NosBoost::nitroStrength)
      .field("addedNitroSpeed", &NosBoost::addedNitroSpeed)
      .field("nitroRegenerateRate", &NosBoost::nitroRegenerateRate)
      .field("nitroDepletionRate", &NosBoost::nitroDepletionRate)
      .field("nitroCapacity", &NosBoost::nitroCapacity)
      .field("nitroGroup", &NosBoost::nitroGroup)
      .field("usingNitro", &NosBoost::usingNitro)
      .field("wavesGroup", &NosBoost::wavesGroup)
      .field("nitroAudioSource", &NosBoost::nitroAudioSource)
      .field("nitroSound", &NosBoost::nitroSound)
      .method("UseBoost", &NosBoost::UseBoost)
      .method("BoastTime", &NosBoost::BoastTime)
      .method("EngineOn", &NosBoost::EngineOn);
}

engine::CarController* NosBoost::car() const { return GetComponent<engine::CarController>(); }

void NosBoost::Start() {
  if (engine::AudioSource* source = nitroAudioSource.get()) {
    source->clip = nitroSound;
    source->loop = true;
    source->spatialBlend = 1;
    source->minDistance = 3;
    source->Stop();
  }
  if (engine::GameObject* group = nitroGroup.get()) {
    if (wavesGroup) wavesGroup->SetActive(false);
    // The group is switched on here for good, because setEffects toggles its children and never
    // the group itself.
    group->SetActive(true);
    for (engine::Transform* child : group->transform()->children()) child->gameObject()->SetActive(false);
  }
  if (engine::CarController* c = car()) currentMaxSpeed = c->maxspeed;
}

void NosBoost::FixedUpdate() { Nitro(); }

void NosBoost::UseBoost() {
  // Without this return, pads hit at 0 s and 2 s would leave a second BoastTime due at 5 s, which
  // would cut short a boost started at 4 s.
  if (usingNitro) return;
  usingNitro = true;
  Invoke("BoastTime", 3.0f);
}

void NosBoost::BoastTime() { usingNitro = false; }

void NosBoost::EngineOn() {
  if (engine::CarController* c = car()) c->canControl = true;
}

void NosBoost::setEffects(bool on) {
  engine::GameObject* group = nitroGroup.get();
  if (!group) return;
  if (wavesGroup) wavesGroup->SetActive(on);
  for (engine::Transform* child : group->transform()->children()) child->gameObject()->SetActive(on);
}

void NosBoost::Nitro() {
  const float dt = engine::Time::fixedDeltaTime();
  engine::CarController* c = car();
  const float speed = c ? c->speed() : 0.0f;
  engine::AudioSource* source = nitroAudioSource.get();
  // The player fires the nitro by holding its key or button, as long as the tank lasts.
  const auto* player = GetComponent<engine::CarUserControl>();
  const bool held = player && player->nitroHeld();

  // Without a CarController speed is 0, so c is non-null inside this branch.
  if ((usingNitro || held) && nitroCapacity > 0 && speed > 0) {
    once = true;
    // Built from the stored start value, not from maxspeed itself, so repeated steps do not add
    // up: a start value of 150 gives 175 on each firing step with the default.
    c->maxspeed = currentMaxSpeed + addedNitroSpeed;
    nitroCapacity = MoveTowards(nitroCapacity, 0.0f, nitroDepletionRate * dt);
    if (auto* body = GetComponent<engine::Rigidbody>())
      body->AddForce(transform()->forward() * nitroStrength, engine::ForceMode::Acceleration);
    if (source) {
      if (!source->isPlaying()) source->Play();
      // Each step closes 2 * dt of the remaining gap: at a 0.02 s step that is 4 %, so a volume of
      // 0 goes to 0.04, then 0.0784.
      source->volume = Lerp(source->volume, 1.0f, 2 * dt);
      source->pitch = Lerp(source->pitch, 1.5f, 2 * dt);
    }
    setEffects(true);
    return;
  }

  // Wind-down, once per boost: normal top speed, and the player's input cut for a moment.
  if (once) {
    if (c) {
      c->maxspeed = currentMaxSpeed;
      c->canControl = false;
    }
    Invoke("EngineOn", 0.1f);
    once = false;
  }
  if (source) {
    // The sound keeps playing, fading to silence.
    source->volume = Lerp(source->volume, 0.0f, 2 * dt);
    source->pitch = Lerp(source->pitch, 1.0f, 2 * dt);
  }
  if (usingNitro || held) return;  // asked for but cannot fire: no refill until it ends
  if (nitroRegenerateRate > 0) {
    nitroCapacity = MoveTowards(nitroCapacity, 1.0f, nitroRegenerateRate * dt);
    setEffects(false);
  }
}

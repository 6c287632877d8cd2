/*
 * Polls the level controller until it reports the finish as reached, then fires the emitter once
 * at the car. Update has two phases split by burst_: before the burst it finds and asks the
 * controller, afterwards it only moves the emitter along.
 */
#include "gameplay/FinishConfetti.h"

#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(FinishConfetti)

void FinishConfetti::reflect(engine::TypeBuilder<FinishConfetti>& t) {
  t.field("confetti", &FinishConfetti::confetti).field("offset", &FinishConfetti::offset);
}

namespace {
constexpr float kJump = 20;  // metres in a frame: a car put somewhere else, not one moving
}

void FinishConfetti::Update() {
  engine::ParticleSystem* emitter = confetti ? confetti.get() : GetComponent<engine::ParticleSystem>();
  if (burst_) {
    const _GameController* level = level_.get();
    engine::GameObject* car = level ? level->player.get() : nullptr;
    if (!emitter || !car) return;
    const engine::Vector3 now = car->transform()->position();
    // A step of 20 m or more is kept from Translate; the emitter itself still goes to the car's
    // new place.
    if (glm::length(now - carWas_) < kJump) emitter->Translate(now - carWas_);
    emitter->transform()->setPosition(now + offset);
    carWas_ = now;
    return;
  }
  if (!level_)
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController"))
      level_ = controller->GetComponent<_GameController>();
  const _GameController* level = level_.get();
  if (!level || !level->finishWasReached()) return;
  engine::GameObject* car = level->player.get();
  if (!emitter || !car) return;
  // Set only when emitter and car both exist, so a missing one delays the burst instead of losing
  // it.
  burst_ = true;
  carWas_ = car->transform()->position();
  emitter->transform()->setPosition(carWas_ + offset);
  emitter->Play();
}

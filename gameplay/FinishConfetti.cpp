#include "gameplay/FinishConfetti.h"

#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(FinishConfetti)

void FinishConfetti::reflect(engine::TypeBuilder<FinishConfetti>& t) {
  t.field("confetti", &FinishConfetti::confetti).field("offset", &FinishConfetti::offset);
}

void FinishConfetti::Update() {
  if (burst_) return;
  if (!level_)
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController"))
      level_ = controller->GetComponent<_GameController>();
  const _GameController* level = level_.get();
  if (!level || !level->finishWasReached()) return;
  engine::ParticleSystem* emitter = confetti ? confetti.get() : GetComponent<engine::ParticleSystem>();
  if (!emitter) return;
  burst_ = true;
  if (engine::GameObject* car = level->player.get()) emitter->transform()->setPosition(car->transform()->position() + offset);
  emitter->Play();
}

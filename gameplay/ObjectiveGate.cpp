/*
 * When a collider whose root object is tagged Player enters, switches on Particle if one is set,
 * then reports a completed task to GameManager; other colliders are ignored.
 */
#include "gameplay/ObjectiveGate.h"

#include "platform/physics/Collider.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(ObjectiveGate)

void ObjectiveGate::reflect(engine::TypeBuilder<ObjectiveGate>& t) { t.field("Particle", &ObjectiveGate::Particle); }

void ObjectiveGate::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->transform()->root()->gameObject()->CompareTag("Player")) return;
  if (engine::GameObject* p = Particle.get()) p->SetActive(true);
  GameManager::Instance().TaskComplete();
}

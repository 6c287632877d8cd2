/*
 * Ends the drive from a single trigger contact, running its three effects in order within one
 * call.
 */
#include "gameplay/Finish.h"

#include "platform/physics/Collider.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(Finish)

void Finish::reflect(engine::TypeBuilder<Finish>& t) { t.field("Particle", &Finish::Particle); }

void Finish::OnTriggerEnter(engine::Collider* other) {
  // The tag is read on the root object, so a contact by a child collider of the car counts too.
  if (!other || !other->transform()->root()->gameObject()->CompareTag("Player")) return;
  if (engine::GameObject* p = Particle.get()) p->SetActive(true);
  if (engine::CarCamera* camera = engine::VehicleRegistry::Instance().activePlayerCamera()) camera->RemoveTarget();
  GameManager::Instance().TaskComplete();
}

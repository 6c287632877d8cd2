/*
 * Invokes onPlayerEnter when the root object of the entering collider is tagged Player, so a
 * collider on a child of the car counts too.
 */
#include "gameplay/PlayerTriggerEvent.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(PlayerTriggerEvent)

void PlayerTriggerEvent::reflect(engine::TypeBuilder<PlayerTriggerEvent>& t) {
  t.field("onPlayerEnter", &PlayerTriggerEvent::onPlayerEnter);
}

void PlayerTriggerEvent::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->transform()->root()->gameObject()->CompareTag("Player")) return;
  onPlayerEnter.Invoke();
}

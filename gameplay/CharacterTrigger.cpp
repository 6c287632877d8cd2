/*
 * Reports a loss to GameManager on touching a "GameOver" trigger; a null collider is ignored.
 */
#include "gameplay/CharacterTrigger.h"

#include "platform/physics/Collider.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(CharacterTrigger)

void CharacterTrigger::OnTriggerEnter(engine::Collider* other) {
  if (other && other->compareTag("GameOver")) GameManager::Instance().GameLoose(0);
}

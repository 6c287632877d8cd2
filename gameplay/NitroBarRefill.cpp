/*
 * Copies the nitro tank level of the car in Player to the fill of nosBar every frame; if the car,
 * its CarController, its NosBoost or the bar is absent, the last fill stays.
 */
#include "gameplay/NitroBarRefill.h"

#include "gameplay/NosBoost.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarController.h"

ENGINE_REGISTER_COMPONENT(NitroBarRefill)

void NitroBarRefill::reflect(engine::TypeBuilder<NitroBarRefill>& t) {
  t.field("Player", &NitroBarRefill::Player).field("nosBar", &NitroBarRefill::nosBar);
}

void NitroBarRefill::Update() {
  engine::GameObject* car = Player.get();
  if (!car || !car->GetComponent<engine::CarController>()) return;  // no car yet: bar unchanged
  auto* nitro = car->GetComponent<NosBoost>();
  engine::Image* bar = nosBar.get();
  if (!nitro || !bar) return;
  bar->setFillAmount(nitro->nitroCapacity);
}

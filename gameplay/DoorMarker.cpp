/*
 * Decides each frame whether the marker shows and, if it does, places it above the door handle
 * with a sine bob. The decision joins a driver on foot, a player car with a handle and that car
 * being active, the first two read through GamePlayController.
 */
#include "gameplay/DoorMarker.h"

#include <cmath>

#include "gameplay/CarComponents.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GamePlayController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

ENGINE_REGISTER_COMPONENT(DoorMarker)

void DoorMarker::reflect(engine::TypeBuilder<DoorMarker>& t) {
  t.field("marker", &DoorMarker::marker)
      .field("height", &DoorMarker::height)
      .field("bobHeight", &DoorMarker::bobHeight)
      .field("bobSpeed", &DoorMarker::bobSpeed);
}

void DoorMarker::Update() {
  engine::GameObject* shown = marker.get();
  if (!shown || engine::RenderSystem::visualsSkipped()) return;
  GamePlayController* presentation = controller_.get();
  // The search repeats each frame until a controller turns up, and starts again if the kept
  // reference goes empty.
  if (!presentation) {
    presentation = engine::GameObject::FindObjectOfType<GamePlayController>();
    controller_ = presentation;
  }
  // A driver of the line-up on foot: active, and not yet taken over by the boarding sequence.
  bool walking = false;
  if (presentation)
    for (const auto& character : presentation->Characters)
      if (engine::GameObject* o = character.get())
        if (auto* d = o->GetComponent<DriveVehicle>(); d && d->isActiveAndEnabled() && !d->gettingOnCar) walking = true;
  engine::GameObject* car = presentation ? presentation->PlayerCar.get() : nullptr;
  auto* seat = car ? car->GetComponent<CarComponents>() : nullptr;
  engine::Transform* handle = seat ? seat->handleTrigger.get() : nullptr;
  // A handle can only be found through a car, so the order of the tests keeps car from being used
  // while null.
  const bool show = walking && handle && car->activeInHierarchy();
  if (shown->activeSelf() != show) shown->SetActive(show);
  if (!show) return;
  // With the default fields the marker moves between 1.45 and 1.75 m above the handle.
  const float bob = bobHeight * std::sin(static_cast<float>(engine::Time::time()) * bobSpeed);
  shown->transform()->setPosition(handle->position() + engine::Vector3(0, height + bob, 0));
}

/*
 * Publishes the component through the static manager when it wakes, so of several in a scene the
 * last to wake is found.
 */
#include "gameplay/AIContoller.h"

#include "platform/core/ComponentType.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"

ENGINE_REGISTER_COMPONENT(AIContoller)

engine::Ref<AIContoller> AIContoller::manager;

void AIContoller::reflect(engine::TypeBuilder<AIContoller>& t) {
  t.field("vehicleCamera", &AIContoller::vehicleCamera).field("playerCamera", &AIContoller::playerCamera);
}

void AIContoller::Awake() { manager = this; }

/*
 * Registers the component and publishes its two call lists and HideBanner by name, so that scene
 * wiring can refer to them.
 */
#include "framework/EnableDisableEventHandler.h"

#include "platform/core/ComponentType.h"

ENGINE_REGISTER_COMPONENT(EnableDisableEventHandler)

void EnableDisableEventHandler::reflect(engine::TypeBuilder<EnableDisableEventHandler>& t) {
  t.field("onEnableEvent", &EnableDisableEventHandler::onEnableEvent)
      .field("onDisableEvent", &EnableDisableEventHandler::onDisableEvent)
      .method("HideBanner", &EnableDisableEventHandler::HideBanner);
}

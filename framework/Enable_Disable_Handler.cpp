/*
 * Registers the component and publishes its four call lists by name in reflect, so that a scene
 * can fill them in.
 */
#include "framework/Enable_Disable_Handler.h"

#include "platform/core/ComponentType.h"

ENGINE_REGISTER_COMPONENT(Enable_Disable_Handler)

void Enable_Disable_Handler::reflect(engine::TypeBuilder<Enable_Disable_Handler>& t) {
  t.field("start", &Enable_Disable_Handler::start)
      .field("onEnable", &Enable_Disable_Handler::onEnable)
      .field("onDisable", &Enable_Disable_Handler::onDisable)
      .field("onDestroy", &Enable_Disable_Handler::onDestroy);
}

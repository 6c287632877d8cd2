/*
 * Exposes the light's settings to reflection and keeps the render system's light list in step with
 * enabling and disabling.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentType.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() { RenderSystem::get().lights().add(this); }
void Light::OnDisable() {
  // With no render system there is no list to leave, so null is skipped.
  if (RenderSystem* r = RenderSystem::find()) r->lights().remove(this);
}

}  // namespace engine

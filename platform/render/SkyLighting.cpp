/*
 * Polls the scene's sky box every frame and, when it has changed, applies the first matching entry
 * to the light and the settings. Between changes nothing is written, so adjustments made elsewhere
 * to the light or fog stay.
 */
#include "platform/render/SkyLighting.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkyLighting)

void SkyLighting::reflect(TypeBuilder<SkyLighting>& t) { t.field("skies", &SkyLighting::skies); }

void SkyLighting::LateUpdate() {
  const std::shared_ptr<Material> sky = RenderSettings::skybox();
  if (sky.get() == applied_) return;
  // Recorded before the search, so a sky without an entry is not looked up again every frame.
  applied_ = sky.get();
  if (!sky) return;
  for (const SkyLight& entry : skies) {
    // Scenes name materials, so a sky is matched by name as well as by identity.
    if (!entry.sky || (entry.sky != sky && entry.sky->name() != sky->name())) continue;
    // Without a Light on this object, the ambient light and fog are still applied.
    if (auto* sun = GetComponent<Light>()) {
      sun->color = entry.sunColor;
      sun->intensity = entry.sunIntensity;
      transform()->setEulerAngles(entry.sunAngles);
    }
    RenderSettingsValues& settings = RenderSettings::current();
    settings.ambientLight = entry.ambient;
    settings.fogColor = entry.fogColor;
    settings.fogDensity = entry.fogDensity;
    settings.fogStartDistance = entry.fogStartDistance;
    settings.fogEndDistance = entry.fogEndDistance;
    return;
  }
}

}  // namespace engine

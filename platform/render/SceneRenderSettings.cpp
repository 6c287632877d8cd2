/*
 * Copies the component's fields into the settings in effect, once, when it awakes. Each instance
 * overwrites all the values, so with several in a scene the last to awake wins.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/core/ComponentType.h"
#include "platform/render/Material.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SceneRenderSettings)

void SceneRenderSettings::reflect(TypeBuilder<SceneRenderSettings>& t) {
  t.field("skybox", &SceneRenderSettings::skybox)
      .field("fog", &SceneRenderSettings::fog)
      .field("fogColor", &SceneRenderSettings::fogColor)
      .field("fogMode", &SceneRenderSettings::fogMode)
      .field("fogDensity", &SceneRenderSettings::fogDensity)
      .field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .field("ambientLight", &SceneRenderSettings::ambientLight);
}

void SceneRenderSettings::Awake() {
  // sceneUnloading resets these same values, so it has to run before the next scene's Awake, or
  // that scene's look would be lost.
  RenderSettingsValues& v = RenderSettings::current();
  v.skybox = skybox;
  v.fog = fog;
  v.fogColor = fogColor;
  v.fogMode = fogMode;
  v.fogDensity = fogDensity;
  v.fogStartDistance = fogStartDistance;
  v.fogEndDistance = fogEndDistance;
  v.ambientLight = ambientLight;
}

}  // namespace engine

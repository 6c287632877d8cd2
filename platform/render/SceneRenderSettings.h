#pragma once
// A scene's own sky box, fog and ambient light: placed once in a scene, it makes these the
// RenderSettings in effect when the scene starts. Later changes go through RenderSettings.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/RenderSettings.h"

namespace engine {

template <class T> class TypeBuilder;

class SceneRenderSettings : public Component {
  ENGINE_COMPONENT(SceneRenderSettings, Component)
 public:
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor = RenderSettingsValues{}.fogColor;
  RenderSettingsValues::FogMode fogMode = RenderSettingsValues::FogMode::ExponentialSquared;
  float fogDensity = RenderSettingsValues{}.fogDensity;
  float fogStartDistance = RenderSettingsValues{}.fogStartDistance;
  float fogEndDistance = RenderSettingsValues{}.fogEndDistance;
  Color ambientLight = RenderSettingsValues{}.ambientLight;

  static void reflect(TypeBuilder<SceneRenderSettings>& t);

 protected:
  void Awake() override;
};

}  // namespace engine

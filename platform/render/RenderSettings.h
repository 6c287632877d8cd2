#pragma once
// Scene-wide look: the sky box, fog and ambient light in effect for the active scene, reached
// statically (RenderSettings::setSkybox(m), RenderSettings::current().fog = true). A scene
// sets its own with a SceneRenderSettings component; a scene without one starts from the
// defaults below. The values go back to the defaults when a scene is unloaded.
#include <cstdint>
#include <memory>

#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

class Material;

struct RenderSettingsValues {
  enum class FogMode : int32_t { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

  std::shared_ptr<Material> skybox;  // null: the built-in gradient sky
  bool fog = false;
  Color fogColor{0.72f, 0.8f, 0.88f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.004f;
  float fogStartDistance = 50;
  float fogEndDistance = 400;
  Color ambientLight{0.42f, 0.45f, 0.5f, 1};
};

class RenderSettings {
 public:
  /// The settings in effect for the active scene.
  static RenderSettingsValues& current();
  static std::shared_ptr<Material> skybox() { return current().skybox; }
  static void setSkybox(std::shared_ptr<Material> material) { current().skybox = std::move(material); }
};

template <>
struct EnumValues<RenderSettingsValues::FogMode> : EnumValueList<RenderSettingsValues::FogMode::Linear, RenderSettingsValues::FogMode::Exponential, RenderSettingsValues::FogMode::ExponentialSquared> {};

}  // namespace engine

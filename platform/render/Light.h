#pragma once
// The sun: a directional light shining along its object's forward axis. The renderer uses the
// brightest enabled one, with a shadow map when shadows are on and the quality allows it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class TypeBuilder;

class Light : public Component {
  ENGINE_COMPONENT(Light, Component)
 public:
  enum class Shadows : int32_t { None = 0, Hard = 1, Soft = 2 };

  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  Shadows shadows = Shadows::Soft;
  float shadowStrength = 0.75f;  // 0 no darkening .. 1 black shadows

  static void reflect(TypeBuilder<Light>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

template <>
struct EnumValues<Light::Shadows> : EnumValueList<Light::Shadows::None, Light::Shadows::Hard, Light::Shadows::Soft> {};

}  // namespace engine

#pragma once
// On the sun: matches the light and the scene's ambient and fog to the sky box in use, so that a
// dusk or night sky chosen at run time also darkens and tints the world. Each entry names a sky
// material; while that sky is the scene's sky box, the sun takes the entry's colour, intensity
// and direction, and the scene its ambient light and its fog's colour and distances (a low
// dusk sun, a hazier evening, a short night view). A sky without an entry changes nothing.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Math.h"

namespace engine {

class Material;
template <class T> class TypeBuilder;

struct SkyLight {
  static constexpr const char* kRecordName = "SkyLight";
  std::shared_ptr<Material> sky;
  Color sunColor{1, 0.96f, 0.88f, 1};
  float sunIntensity = 1;
  Color ambient{0.42f, 0.45f, 0.5f, 1};
  Color fogColor{0.72f, 0.8f, 0.88f, 1};
  Vector3 sunAngles{50, -30, 0};  // the sun's rotation, Euler degrees (its light shines along +Z)
  float fogDensity = 0.004f;      // exponential fog modes
  float fogStartDistance = 50;    // linear fog, metres from the camera
  float fogEndDistance = 400;

  static void reflect(RecordBuilder<SkyLight>& r) {
    r.field("sky", &SkyLight::sky)
        .field("sunColor", &SkyLight::sunColor)
        .field("sunIntensity", &SkyLight::sunIntensity)
        .field("ambient", &SkyLight::ambient)
        .field("fogColor", &SkyLight::fogColor)
        .field("sunAngles", &SkyLight::sunAngles)
        .field("fogDensity", &SkyLight::fogDensity)
        .field("fogStartDistance", &SkyLight::fogStartDistance)
        .field("fogEndDistance", &SkyLight::fogEndDistance);
  }
};

class SkyLighting : public Component {
  ENGINE_COMPONENT(SkyLighting, Component)
 public:
  std::vector<SkyLight> skies;

  static void reflect(TypeBuilder<SkyLighting>& t);
  void LateUpdate() override;

 private:
  const Material* applied_ = nullptr;  // the sky the light was last matched to
};

}  // namespace engine

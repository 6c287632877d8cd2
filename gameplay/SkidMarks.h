#pragma once
// Dark strips on the road behind the tyres that slide: on the car, while a wheel on the ground
// slips past `minSlip`, its mark grows by a quad each `segmentLength` metres its contact patch
// travels; a wheel that grips again or leaves the ground ends its mark, and a jump of the car
// (a respawn) starts a new one. Marks lie in world space, stay `holdTime` seconds of game time
// and then fade out over `fadeTime`; past `maxQuads` the oldest go first, which bounds the cost.
// The quads go to a StripMesh, which the renderer draws in one go.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class StripMesh;
}

class SkidMarks : public engine::Component {
  ENGINE_COMPONENT(SkidMarks, engine::Component)
 public:
  engine::Ref<engine::StripMesh> strips;  // where the quads go
  float minSlip = 0.35f;                  // 0..1 (see wheelSlip)
  float width = 0.24f;                    // metres across a mark
  float segmentLength = 0.35f;            // metres of travel per quad
  float lift = 0.03f;                     // metres above the road, against z-fighting
  engine::Color color{0.05f, 0.05f, 0.05f, 0.75f};  // at full slip
  float holdTime = 8;                     // seconds a mark stays at full strength
  float fadeTime = 4;                     // seconds it then takes to fade away
  int maxQuads = 480;                     // all four wheels together

  void Update() override;

  /// Quads on the ground now.
  int quadCount() const { return static_cast<int>(ages_.size()); }

  static void reflect(engine::TypeBuilder<SkidMarks>& t);

 private:
  struct Track {
    bool open = false;          // a mark is being laid
    engine::Vector3 centre{0};  // where its last edge is
    engine::Vector3 left{0}, right{0};
  };
  void age(float dt);
  std::array<Track, 4> tracks_;
  std::vector<float> ages_;      // seconds, one per quad of the StripMesh, oldest first
  std::vector<float> strength_;  // 0..1 alpha share, one per quad
};

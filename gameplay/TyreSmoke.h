#pragma once
// Smoke from the tyres that slide (wheelspin, brakes past the grip, a drift): on the car, each
// wheel on the ground whose slip passes `minSlip` puffs smoke at its contact patch, more the
// harder it slides, into the car's one smoke emitter (one draw for all four wheels). The smoke
// takes a share of the car's speed so that it trails rather than hangs. Game time: slow motion
// thins it and the pause stops it.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace engine {
class ParticleSystem;
}

class TyreSmoke : public engine::Component {
  ENGINE_COMPONENT(TyreSmoke, engine::Component)
 public:
  engine::Ref<engine::ParticleSystem> smoke;  // the emitter; its own emission is not used
  float minSlip = 0.35f;                      // 0..1 (see wheelSlip)
  float puffsPerSecond = 22;                  // per wheel at full slip
  float carried = 0.35f;                      // share of the car's velocity the smoke keeps

  void Update() override;

  static void reflect(engine::TypeBuilder<TyreSmoke>& t);

 private:
  std::array<float, 4> owed_{};  // puffs not yet emitted, per wheel
};

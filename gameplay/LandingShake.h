#pragma once
// A short shake of the vehicle camera when the car it follows lands hard: on the rig, after at
// least `minAirTime` in the air, a touchdown falling faster than `minImpactSpeed` shakes the
// rig's camera for `duration`, harder the harder the landing (full at `fullImpactSpeed`), up to
// `maxOffset` metres and `maxRoll` degrees, dying away. The shake moves the camera within the
// rig (its local pose), so it adds to wherever the rig puts it. Game time: the pause holds it.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/math/Math.h"

class LandingShake : public engine::Component {
  ENGINE_COMPONENT(LandingShake, engine::Component)
 public:
  float minAirTime = 0.3f;       // seconds
  float minImpactSpeed = 6;      // m/s downwards at touchdown
  float fullImpactSpeed = 16;    // m/s
  float duration = 0.45f;        // seconds
  float maxOffset = 0.22f;       // metres
  float maxRoll = 2.5f;          // degrees

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// 0 (still) .. 1: how hard the camera shakes now.
  float strength() const;
  /// Landings that shook the camera so far.
  int shakes() const { return shakes_; }

  static void reflect(engine::TypeBuilder<LandingShake>& t);

 private:
  void pose(const engine::Vector3& offset, float roll);
  float air_ = 0;       // seconds in the air so far
  float falling_ = 0;   // fastest fall of this flight, m/s
  float power_ = 0;     // 0..1 of the shake in progress
  float elapsed_ = 1e9f;
  int shakes_ = 0;
  bool rested_ = false;
  engine::Vector3 restPosition_{0};
  engine::Quaternion restRotation_{1, 0, 0, 0};
};

#pragma once
// The line a good driver takes through a level: points along the road from the spawn to the
// last finish, in driving order, each with the speed to hold there. Level tools write it beside
// the level's pieces; the autoplay bot steers by it. Positions are local to the level's root,
// so a level can be moved as a whole.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Reflection.h"
#include "platform/math/Math.h"

struct RoutePoint {
  static constexpr const char* kRecordName = "RoutePoint";
  engine::Vector3 Position{0, 0, 0};  // on the road surface, local to the level's root
  float Speed = 0;                    // km/h to hold when reaching it; 0: as fast as the car goes
  bool Nitro = false;                 // fire nitro from here (a long straight or a jump run-up)
  bool Airborne = false;              // the car is in the air here (a gap or a jump): hold the line

  static void reflect(engine::RecordBuilder<RoutePoint>& r) {
    r.field("Position", &RoutePoint::Position)
        .field("Speed", &RoutePoint::Speed)
        .field("Nitro", &RoutePoint::Nitro)
        .field("Airborne", &RoutePoint::Airborne);
  }
};

class LevelRoute : public engine::Component {
  ENGINE_COMPONENT(LevelRoute, engine::Component)
 public:
  std::vector<RoutePoint> Points;  // at least two, in driving order
  float ParTime = 0;               // seconds the autoplay bot takes from GO to the last finish; 0 until measured

  // The point's position in the world, through the level root's transform.
  engine::Vector3 worldPosition(size_t index) const;

  std::string validate() const override;
  static void reflect(engine::TypeBuilder<LevelRoute>& t);
};

#pragma once
// The line the bot drives: world points in driving order, each with the speed to hold there
// (km/h, 0 for flat out), whether to fire nitro from there and whether the car flies there.
// It comes from the level's LevelRoute when the level carries one; otherwise it is made from
// the spawn, the finish points of the objectives in order, and the checkpoints, each put into
// the leg where it lengthens the line least.
#include <string>
#include <vector>

#include "platform/math/Math.h"

class LevelRoute;
struct Level_Data;

namespace autoplay {

struct RouteStop {
  engine::Vector3 position{0};
  float speed = 0;  // km/h; 0: as fast as the car goes
  bool nitro = false;
  bool airborne = false;
};

/// Where a position lies along the route: on leg `leg` (from stop leg to stop leg + 1), a
/// fraction `t` of the way, `distance` metres from the start of the route, `offset` metres
/// to the side of the line.
struct RoutePlace {
  size_t leg = 0;
  float t = 0;
  float distance = 0;
  float offset = 0;
};

class Route {
 public:
  Route() = default;
  explicit Route(std::vector<RouteStop> stops);
  /// The route of a level: its LevelRoute, or the fallback from its objectives.
  static Route ofLevel(const Level_Data& level, const LevelRoute* route, const engine::Vector3& spawn);

  const std::vector<RouteStop>& stops() const { return stops_; }
  bool empty() const { return stops_.size() < 2; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  /// Whether the stops came from the level's own route.
  bool fromLevel() const { return fromLevel_; }

  /// The place nearest to `p` on the legs from `firstLeg` to `lastLeg` (inclusive, clamped).
  RoutePlace locate(const engine::Vector3& p, size_t firstLeg, size_t lastLeg) const;
  /// The point `distance` metres from the start along the line (clamped to the route).
  engine::Vector3 pointAt(float distance) const;
  /// The stop at or after `distance`, and the one at or before it.
  size_t stopAfter(float distance) const;
  size_t stopBefore(float distance) const;
  /// Metres from the start to stop `i`.
  float distanceOf(size_t i) const { return cumulative_.at(i); }
  /// The speed to hold at stop `i`: its own speed, lowered for a sharp turn there (km/h; 0
  /// for no limit).
  float cornerSpeed(size_t i) const { return corner_.at(i); }

 private:
  std::vector<RouteStop> stops_;
  std::vector<float> cumulative_;
  std::vector<float> corner_;
  bool fromLevel_ = false;
};

}  // namespace autoplay

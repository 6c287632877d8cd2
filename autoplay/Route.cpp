/*
 * Builds a polyline of stops and answers where a position lies on it and how fast to go at a stop.
 * The constructor fills cumulative_ and corner_ index for index with stops_, so the stops must not
 * change afterwards. Distances are measured in 3D along the legs, while corners are judged in the
 * ground plane. locate() turns a world position into a distance, which pointAt(), stopAfter() and
 * stopBefore() take.
 */
#include "autoplay/Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/LevelRoute.h"
#include "gameplay/Level_Data.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace autoplay {

namespace {

constexpr float kGrip = 0.8f;          // the sideways grip the bot counts on, in g
constexpr float kSlowestCorner = 30;   // km/h: no corner is taken slower than this
constexpr float kGravity = 9.81f;

engine::Vector3 flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

// The corner at b between the legs a-b and b-c, read in the ground plane (a loop or a climb
// does not turn the car's heading): the speed the car can hold around it.
float cornerLimit(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c) {
  const engine::Vector3 in = flat(b - a), out = flat(c - b);
  const float lin = glm::length(in), lout = glm::length(out);
  // A leg this short on the ground, such as a near-vertical one, has no dependable heading, so the
  // stop gets 0, no limit.
  if (lin < 0.5f || lout < 0.5f) return 0;
  const float cosine = std::clamp(glm::dot(in, out) / (lin * lout), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle < 0.05f) return 0;
  // The arc that joins the middles of the two legs.
  const float radius = 0.5f * std::min(lin, lout) / std::tan(0.5f * angle);
  // From v * v = grip * g * radius, times 3.6 for km/h. Legs of 20 m and 30 m at a right angle
  // give a radius of 10 m and about 32 km/h; a radius of 5 m would give 22, raised to 30.
  return std::max(kSlowestCorner, std::sqrt(kGrip * kGravity * radius) * 3.6f);
}

}  // namespace

Route::Route(std::vector<RouteStop> stops) : stops_(std::move(stops)) {
  cumulative_.assign(stops_.size(), 0);
  for (size_t i = 1; i < stops_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + glm::length(stops_[i].position - stops_[i - 1].position);
  corner_.assign(stops_.size(), 0);
  for (size_t i = 0; i < stops_.size(); ++i) {
    float limit = stops_[i].speed;
    // The first and last stops have no corner, and an airborne stop keeps its given speed, since
    // the wheels cannot turn the car there.
    if (i > 0 && i + 1 < stops_.size() && !stops_[i].airborne) {
      const float corner = cornerLimit(stops_[i - 1].position, stops_[i].position, stops_[i + 1].position);
      // A speed the level gives is the level's word; the corner only limits stops without one.
      if (limit <= 0) limit = corner;
    }
    corner_[i] = limit;
  }
}

Route Route::ofLevel(const Level_Data& level, const LevelRoute* route, const engine::Vector3& spawn) {
  std::vector<RouteStop> stops;
  // A level route with fewer than two points has no leg to drive, so the fallback is used instead.
  if (route && route->Points.size() >= 2) {
    for (size_t i = 0; i < route->Points.size(); ++i) {
      const RoutePoint& p = route->Points[i];
      stops.push_back({route->worldPosition(i), p.Speed, p.Nitro, p.Airborne});
    }
    Route r(std::move(stops));
    r.fromLevel_ = true;
    return r;
  }
  stops.push_back({spawn});
  for (const Objectives_Info& o : level.Objectives)
    if (const engine::GameObject* f = o.FinishPoint.get()) stops.push_back({f->transform()->position()});
  if (const engine::GameObject* root = level.LevelObject.get()) {
    std::vector<engine::GameObject*> checkpoints;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
      if (t->gameObject()->CompareTag("CheckPoint")) checkpoints.push_back(t->gameObject());
    // Checkpoints go in one at a time, each measured against the line as already extended by the
    // earlier ones. They never land before the spawn.
    for (engine::GameObject* c : checkpoints) {
      const engine::Vector3 p = c->transform()->position();
      // With the spawn alone there is no leg to try, so this index stays 0 and the checkpoint
      // follows the spawn.
      size_t best = stops.size() - 1;
      float bestCost = std::numeric_limits<float>::max();
      for (size_t i = 0; i + 1 < stops.size(); ++i) {
        // The detour: a point 30 m and 40 m from the ends of a 50 m leg costs 20 m. On a tie the
        // earlier leg wins.
        const float cost = glm::length(p - stops[i].position) + glm::length(stops[i + 1].position - p) -
                           glm::length(stops[i + 1].position - stops[i].position);
        if (cost < bestCost) {
          bestCost = cost;
          best = i;
        }
      }
      stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(best) + 1, RouteStop{p});
    }
  }
  return Route(std::move(stops));
}

// The pilot passes a few legs around its current one, so that a line crossing itself does not
// throw the car onto another part.
RoutePlace Route::locate(const engine::Vector3& p, size_t firstLeg, size_t lastLeg) const {
  RoutePlace best;
  if (empty()) return best;
  const size_t legs = stops_.size() - 1;
  lastLeg = std::min(lastLeg, legs - 1);
  // Clamped after lastLeg, so at least one leg is always searched.
  firstLeg = std::min(firstLeg, lastLeg);
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = firstLeg; i <= lastLeg; ++i) {
    const engine::Vector3 a = stops_[i].position, b = stops_[i + 1].position;
    const engine::Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A leg of no length would divide by zero, so its start stands for it.
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * t));
    if (d < bestDistance) {
      bestDistance = d;
      best.leg = i;
      best.t = t;
      best.distance = cumulative_[i] + t * std::sqrt(len2);
      best.offset = d;
    }
  }
  return best;
}

engine::Vector3 Route::pointAt(float distance) const {
  if (stops_.empty()) return engine::Vector3(0);
  if (distance <= 0) return stops_.front().position;
  if (distance >= length()) return stops_.back().position;
  // The distance is now strictly inside the route, so stop i + 1 exists.
  const size_t i = stopBefore(distance);
  const float len = cumulative_[i + 1] - cumulative_[i];
  const float t = len > 1e-6f ? (distance - cumulative_[i]) / len : 0.0f;
  return stops_[i].position + (stops_[i + 1].position - stops_[i].position) * t;
}

// With stops at 0, 50 and 120 m, 50 gives stop 1, 51 gives stop 2, and anything past 120 gives the
// last stop.
size_t Route::stopAfter(float distance) const {
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
  if (it == cumulative_.end()) return stops_.size() - 1;
  return static_cast<size_t>(it - cumulative_.begin());
}

size_t Route::stopBefore(float distance) const {
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
  // Capped at the last leg's start so that a leg always follows: with stops at 0, 50 and 120 m,
  // 130 gives stop 1, not 2.
  return std::min(i, stops_.size() >= 2 ? stops_.size() - 2 : 0);
}

}  // namespace autoplay

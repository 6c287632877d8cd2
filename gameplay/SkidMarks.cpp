/*
 * Draws tyre marks as quads in a StripMesh. For each of four wheels Update keeps a Track with the
 * last edge laid; a wheel slipping enough on the ground adds a quad from that edge to a new one,
 * and otherwise its track closes. A quad shares its index with its entries in ages_ and strength_,
 * so the three lists must grow and shrink together. Update ends with age, which drops old quads
 * and recolours the rest.
 */
#include "gameplay/SkidMarks.h"

#include <algorithm>

#include "gameplay/WheelSlip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/StripMesh.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

ENGINE_REGISTER_COMPONENT(SkidMarks)

namespace {
constexpr float kJump = 3.0f;  // metres between frames that no tyre slides across
}

void SkidMarks::reflect(engine::TypeBuilder<SkidMarks>& t) {
  t.field("strips", &SkidMarks::strips)
      .field("minSlip", &SkidMarks::minSlip)
      .field("width", &SkidMarks::width)
      .field("segmentLength", &SkidMarks::segmentLength)
      .field("lift", &SkidMarks::lift)
      .field("color", &SkidMarks::color)
      .field("holdTime", &SkidMarks::holdTime)
      .field("fadeTime", &SkidMarks::fadeTime)
      .field("maxQuads", &SkidMarks::maxQuads);
}

void SkidMarks::age(float dt) {
  engine::StripMesh* mesh = strips.get();
  // The StripMesh is this component's alone: its quads and ages_ stay in step, oldest first.
  size_t dead = 0;
  for (size_t i = 0; i < ages_.size(); ++i) {
    ages_[i] += dt;
    if (ages_[i] >= holdTime + fadeTime) dead = i + 1;
  }
  const size_t over = ages_.size() > static_cast<size_t>(std::max(0, maxQuads)) ? ages_.size() - static_cast<size_t>(std::max(0, maxQuads)) : 0;
  // Expired and surplus quads are both counted from the oldest end, so the larger count covers
  // both: 3 expired and 5 over maxQuads removes 5.
  dead = std::max(dead, over);
  if (dead > 0) {
    ages_.erase(ages_.begin(), ages_.begin() + static_cast<std::ptrdiff_t>(dead));
    strength_.erase(strength_.begin(), strength_.begin() + static_cast<std::ptrdiff_t>(dead));
    mesh->quads.erase(mesh->quads.begin(), mesh->quads.begin() + static_cast<std::ptrdiff_t>(dead));
  }
  for (size_t i = 0; i < ages_.size(); ++i) {
    // With holdTime 10 and fadeTime 5, an age of 12 gives 1 - 2 / 5 = 0.6; ages below holdTime
    // give more than 1 and are clamped to full strength.
    const float fade = fadeTime > 0 ? engine::Mathf::Clamp01(1 - (ages_[i] - holdTime) / fadeTime) : 1.0f;
    mesh->quads[i].color = engine::Color{color.r, color.g, color.b, color.a * strength_[i] * fade};
  }
}

void SkidMarks::Update() {
  const float dt = engine::Time::deltaTime();
  engine::StripMesh* mesh = strips.get();
  if (dt <= 0 || !mesh || engine::RenderSystem::visualsSkipped()) return;
  if (mesh->quads.size() != ages_.size()) {  // emptied by someone else: start again
    mesh->quads.clear();
    ages_.clear();
    strength_.clear();
  }
  auto* car = GetComponent<engine::CarController>();
  const engine::WheelCollider* wheels[4] = {};
  if (car) {
    wheels[0] = car->FrontLeft.get();
    wheels[1] = car->FrontRight.get();
    wheels[2] = car->RearLeft.get();
    wheels[3] = car->RearRight.get();
  }
  for (size_t i = 0; i < 4; ++i) {
    Track& track = tracks_[i];
    const engine::WheelCollider* wheel = wheels[i];
    const float slip = wheel ? wheelSlip(*car, *wheel) : 0.0f;
    engine::WheelHit hit;
    // A missing wheel has slip 0, so a minSlip above 0 is what keeps GetGroundHit from being
    // called on null.
    if (slip < minSlip || !wheel->GetGroundHit(hit)) {
      track.open = false;
      continue;
    }
    const engine::Vector3 centre = hit.point + hit.normal * lift;
    const engine::Vector3 travel = centre - track.centre;
    const float moved = glm::length(travel);
    if (!track.open || moved > kJump) {
      // A new mark: its first edge across the car's heading.
      const engine::Vector3 side = car->transform()->right() * (width / 2);
      track = {true, centre, centre - side, centre + side};
      continue;
    }
    // The track's edge stays put here, so short moves add up: with segmentLength 0.25 and 0.1 m a
    // frame in a straight line, the third frame lays a 0.3 m quad.
    if (moved < segmentLength) continue;
    engine::Vector3 across = glm::cross(hit.normal, travel / moved);  // left-handed: points right
    // Travel along the ground normal makes the cross product vanish, and normalizing that would
    // divide by zero.
    if (glm::length(across) < 1e-4f) across = car->transform()->right();
    across = glm::normalize(across) * (width / 2);
    const engine::Vector3 left = centre - across, right = centre + across;
    mesh->quads.push_back({{track.left, track.right, right, left}, color});
    ages_.push_back(0);
    strength_.push_back(0.45f + 0.55f * slip);
    // The new edge becomes the start of the next quad, so neighbouring quads share two corners and
    // leave no gap.
    track.centre = centre;
    track.left = left;
    track.right = right;
  }
  // Ageing comes after the loop so that quads added this frame get their strength applied to the
  // colour before they are drawn.
  age(dt);
}

/*
 * Each frame turns the object about a vertical line through the target's current position by speed
 * times the frame time: 90 degrees per second and a 0.02 s frame give 1.8 degrees.
 */
#include "gameplay/RotateArounder.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

ENGINE_REGISTER_COMPONENT(RotateArounder)

void RotateArounder::reflect(engine::TypeBuilder<RotateArounder>& t) {
  t.field("target", &RotateArounder::target).field("speed", &RotateArounder::speed);
}

void RotateArounder::Update() {
  engine::GameObject* centre = target.get();
  if (!centre) return;  // an orbit without a centre stands still
  transform()->RotateAround(centre->transform()->position(), engine::Vec3::up, speed * engine::Time::deltaTime());
}

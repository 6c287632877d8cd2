/*
 * A reflected record with a single field, which refers to a Transform instead of storing
 * coordinates of its own.
 */
#pragma once
// Where the car starts a level.
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct PlayerSpawn {
  static constexpr const char* kRecordName = "PlayerSpawn";
  engine::Ref<engine::Transform> SpawnPoint;

  static void reflect(engine::RecordBuilder<PlayerSpawn>& r) { r.field("SpawnPoint", &PlayerSpawn::SpawnPoint); }
};

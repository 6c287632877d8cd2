#pragma once
// An item placement of a level (authored; nothing places the items from it).
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct ItemSpawner {
  static constexpr const char* kRecordName = "ItemSpawner";
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> SpawnPoint;

  static void reflect(engine::RecordBuilder<ItemSpawner>& r) {
    r.field("Item", &ItemSpawner::Item).field("SpawnPoint", &ItemSpawner::SpawnPoint);
  }
};

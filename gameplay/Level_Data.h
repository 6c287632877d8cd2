#pragma once
// One level of the gameplay scene: its content root, end cut-scenes, spawn point, objectives,
// optional time budget and payout tiers.
#include <cstdint>
#include <vector>

#include "gameplay/ItemSpawner.h"
#include "gameplay/Objectives_Info.h"
#include "gameplay/PlayerSpawn.h"
#include "gameplay/Reward_Data.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct Level_Data {
  static constexpr const char* kRecordName = "Level_Data";
  engine::Ref<engine::GameObject> LevelObject;  // only the chosen level's root survives set-up
  std::vector<engine::Ref<engine::GameObject>> EndCutObject;
  PlayerSpawn PrimaryPlayer;
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;  // in the order they must be completed
  bool isTimeBased = false;
  int32_t Minutes = 0;  // 0..60
  int32_t Seconds = 0;  // 10..60; budget = Minutes * 60 + Seconds
  bool GiveReward = false;  // authored; the payout does not consult it
  std::vector<Reward_Data> RewardLevels;
  // Shown once, at the first GO of the level: its tutorial tips, which would otherwise
  // cover the driver line-up and speak of driving before there is a car to drive.
  std::vector<engine::Ref<engine::GameObject>> ActivateAtGo;

  static void reflect(engine::RecordBuilder<Level_Data>& r) {
    r.field("LevelObject", &Level_Data::LevelObject)
        .field("EndCutObject", &Level_Data::EndCutObject)
        .field("PrimaryPlayer", &Level_Data::PrimaryPlayer)
        .field("Items", &Level_Data::Items)
        .field("Objectives", &Level_Data::Objectives)
        .field("isTimeBased", &Level_Data::isTimeBased)
        .field("Minutes", &Level_Data::Minutes)
        .field("Seconds", &Level_Data::Seconds)
        .field("GiveReward", &Level_Data::GiveReward)
        .field("RewardLevels", &Level_Data::RewardLevels)
        .field("ActivateAtGo", &Level_Data::ActivateAtGo);
  }
};

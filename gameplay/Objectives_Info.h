#pragma once
// One objective of a level: the marker of the place to reach (optional) and its instruction.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct Objectives_Info {
  static constexpr const char* kRecordName = "Objectives_Info";
  engine::Ref<engine::GameObject> FinishPoint;  // shown while current, hidden once completed
  std::string Instruction;

  static void reflect(engine::RecordBuilder<Objectives_Info>& r) {
    r.field("FinishPoint", &Objectives_Info::FinishPoint).field("Instruction", &Objectives_Info::Instruction);
  }
};

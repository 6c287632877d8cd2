#pragma once
// Shows each level's best time and medal on its button in level selection: the button's child
// "Record" (a text) gets the time, its child "Medal" (an image) the medal's colour, hidden for
// a level without a medal. Buttons count from level 1 in the order they stand in their mode's
// container, the order level selection numbers them in. Read from "BestTimes.json" whenever
// the screen shows.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "state/CurrentMode.h"

class LevelRecordsDisplay : public engine::Component {
  ENGINE_COMPONENT(LevelRecordsDisplay, engine::Component)
 public:
  engine::Ref<engine::GameObject> CareerLevels;    // the level buttons' containers, per mode
  engine::Ref<engine::GameObject> FreeLevels;
  engine::Ref<engine::GameObject> CarStuntLevels;

  /// Fills in every button from the records file.
  void Refresh();

  void OnEnable() override;
  static void reflect(engine::TypeBuilder<LevelRecordsDisplay>& t);

 private:
  void fill(engine::GameObject* container, CurrentMode mode, const class LevelRecords& records);
};

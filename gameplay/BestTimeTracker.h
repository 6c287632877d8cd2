#pragma once
// Keeps the best time of each level: when the level is won, the stopwatch's time is compared
// with the level's record in "BestTimes.json"; a first or faster time is written with the
// level's par (from its route), the win dialog's "NEW BEST" shows, and the time line says the
// run's time and the best. On the object tagged "GameController", beside LevelStopwatch.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/LevelRecords.h"

class BestTimeTracker : public engine::Component {
  ENGINE_COMPONENT(BestTimeTracker, engine::Component)
 public:
  engine::Ref<engine::GameObject> NewBestLabel;  // "NEW BEST" in the win dialog; shown on a new best
  engine::Ref<engine::Text> TimeText;            // "TIME 1:02.35  BEST 0:58.10"; optional
  engine::Ref<engine::GameObject> FinalNewBestLabel;  // the same two in the final-completion dialog
  engine::Ref<engine::Text> FinalTimeText;            // (the last level's win); optional

  /// The win has been recorded (once per attempt).
  bool recorded() const { return recorded_; }
  /// The won run was the level's first or fastest.
  bool newBest() const { return newBest_; }

  void Start() override;
  void Update() override;

  static void reflect(engine::TypeBuilder<BestTimeTracker>& t);

 private:
  void recordWin();
  bool recorded_ = false;
  bool newBest_ = false;
};

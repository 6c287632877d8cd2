#pragma once
// Records the player's run as a ghost (the car's pose every few physics steps from GO to the
// finish) and keeps it when the run is the level's new best time. On the object tagged
// "GameController", beside LevelStopwatch and BestTimeTracker.
#include "gameplay/GhostRun.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class GhostRecorder : public engine::Component {
  ENGINE_COMPONENT(GhostRecorder, engine::Component)
 public:
  /// The run recorded so far.
  const GhostRun& run() const { return run_; }
  /// The ghost file was written for this attempt.
  bool kept() const { return kept_; }

  void FixedUpdate() override;
  void Update() override;

  static void reflect(engine::TypeBuilder<GhostRecorder>& t);

 private:
  bool begun_ = false;
  bool kept_ = false;
  bool done_ = false;
  int stepsToPose_ = 0;
  GhostRun run_;
};

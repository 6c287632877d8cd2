#pragma once
// Times the player's run of a level: from GO (the countdown is over and the HUD shows) to the
// car entering the last finish line, counted in physics steps so that the same drive always
// gives the same time, whatever the frame rate or the slow-motion shots. On the object tagged
// "GameController", beside the level controller; best times and the ghost read it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

class _GameController;

class LevelStopwatch : public engine::Component {
  ENGINE_COMPONENT(LevelStopwatch, engine::Component)
 public:
  /// GO has been given: the run is being timed (or has been).
  bool started() const { return steps_ >= 0; }
  /// The car has reached the last finish line: elapsed() is the run's time.
  bool finished() const { return finished_; }
  /// Seconds of physics time since GO, up to the finish.
  double elapsed() const;

  void FixedUpdate() override;

  static void reflect(engine::TypeBuilder<LevelStopwatch>& t);

 private:
  int64_t steps_ = -1;  // physics steps since GO; -1 before it
  bool finished_ = false;
};

#pragma once
// A step that waits `seconds` (real time when `realTime`, otherwise game time, which follows the
// time scale and stands still at 0), then runs its action. A wait of 0 ends on the next frame.
#include "framework/CoroutineSequence.h"

namespace Kestrum {

class CoroutineDelay : public CoroutineSequence {
 public:
  float seconds = 0;
  bool realTime = false;

  CoroutineDelay() = default;
  CoroutineDelay(std::function<void()> action, float seconds, bool realTime);

  engine::Routine Behaviour() override;

 private:
  static engine::Routine Run(std::shared_ptr<CoroutineSequence> keep, CoroutineDelay* self);
};

}  // namespace Kestrum

#pragma once
// A step that waits until `condition` holds (tested once per frame, from the next frame on),
// then runs its action. A condition that throws ends the step's routine with the error logged.
#include "framework/CoroutineSequence.h"

namespace Kestrum {

class CoroutineCondition : public CoroutineSequence {
 public:
  std::function<bool()> condition;

  CoroutineCondition() = default;
  CoroutineCondition(std::function<void()> action, std::function<bool()> condition);

  engine::Routine Behaviour() override;

 private:
  static engine::Routine Run(std::shared_ptr<CoroutineSequence> keep, CoroutineCondition* self);
};

}  // namespace Kestrum

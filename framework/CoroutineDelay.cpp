/*
 * Builds a step's coroutine, which suspends on either the real-time or the game-time wait and then
 * calls the action.
 */
#include "framework/CoroutineDelay.h"

namespace Kestrum {

CoroutineDelay::CoroutineDelay(std::function<void()> a, float s, bool real)
    : CoroutineSequence(std::move(a)), seconds(s), realTime(real) {}

engine::Routine CoroutineDelay::Behaviour() { return Run(keepAlive(), this); }

engine::Routine CoroutineDelay::Run(std::shared_ptr<CoroutineSequence> keep, CoroutineDelay* self) {
  (void)keep;  // held by the routine's frame until it ends
  if (self->realTime)
    co_await engine::waitSecondsRealtime(self->seconds);
  else
    co_await engine::waitSeconds(self->seconds);
  // An empty action is allowed, which makes the step a plain pause.
  if (self->action) self->action();
}

}  // namespace Kestrum

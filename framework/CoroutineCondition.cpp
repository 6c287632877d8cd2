#include "framework/CoroutineCondition.h"

#include <exception>

namespace Kestrum {

CoroutineCondition::CoroutineCondition(std::function<void()> a, std::function<bool()> c)
    : CoroutineSequence(std::move(a)), condition(std::move(c)) {}

engine::Routine CoroutineCondition::Behaviour() { return Run(keepAlive(), this); }

namespace {
// Builds the wait outside the coroutine: on g++ 12 a lambda with non-trivial captures made
// inside a co_await expression is destroyed twice. An exception from the condition is kept
// and rethrown in the routine, which then ends with it, instead of escaping the scheduler.
engine::WaitAwaiter untilGuarded(std::function<bool()> condition, std::shared_ptr<std::exception_ptr> failure) {
  return engine::waitUntil([condition = std::move(condition), failure = std::move(failure)] {
    if (!condition) return true;
    try {
      return condition();
    } catch (...) {
      *failure = std::current_exception();
      return true;
    }
  });
}
}  // namespace

engine::Routine CoroutineCondition::Run(std::shared_ptr<CoroutineSequence> keep, CoroutineCondition* self) {
  (void)keep;
  auto failure = std::make_shared<std::exception_ptr>();
  co_await untilGuarded(self->condition, failure);
  if (*failure) std::rethrow_exception(*failure);
  if (self->action) self->action();
}

}  // namespace Kestrum

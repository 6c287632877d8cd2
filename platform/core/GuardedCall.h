#pragma once
// Calls from the engine into game code (life-cycle hooks, contact calls, timed calls): one that
// throws must not stop the frame, so the exception is logged as
// "<object> (<Type>).<hook>: <reason>" and the caller goes on with the next call.
#include <exception>
#include <string_view>

namespace engine {

class Component;

/// Logs `e`, thrown by `hook` of `c`, in the one format every guarded call uses.
void logHookFailure(const Component* c, std::string_view hook, const std::exception& e);

/// Runs `fn()`; an exception it throws is logged against `c` and `hook`, never propagated.
template <class F>
void callGuarded(const Component* c, std::string_view hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    logHookFailure(c, hook, e);
  }
}

}  // namespace engine

#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// suspends with `co_await` on one of the waits below; the engine's scheduler resumes it when the
// wait is met and its owner is still alive. The wait is stored as data in the promise, so the
// scheduler, not the coroutine machinery, decides when to resume (no deep resume chains).
//
//   co_await nextFrame();                 the next frame's routine phase
//   co_await waitSeconds(2.0f);           game time: follows the time scale, stands still at 0
//   co_await waitSecondsRealtime(2.0f);   real time: ignores the time scale
//   co_await waitUntil(predicate);        tested once per frame from the next frame on
//   co_await waitFixedStep();             after the next physics step
//   co_await waitEndOfFrame();            at the end of this frame
//   co_await waitLoad(operation);         until an asynchronous scene load is done
//   co_await OtherRoutine(...);           runs a child routine to completion
//
// g++ 12: awaiters have constructors (aggregates holding std::function can double-free), and
// routines must not be capturing lambdas or take references that outlive the caller. A lambda
// whose captures are not trivially copyable (a shared_ptr, a string) must not be written inside
// the co_await expression itself (use-after-free); build the awaiter in an ordinary function,
// or capture only `this` and raw pointers.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

class AsyncOperation;

struct RoutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct Wait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, FixedStep, EndOfFrame, Child, Load };
  Kind kind = Kind::None;
  float seconds = 0;        // requested duration of a timed wait
  double deadline = 0;      // set by the scheduler when the routine suspends
  uint64_t armedFrame = 0;  // frame in which the routine suspended
  uint64_t armedStep = 0;   // physics step count at suspension
  std::function<bool()> until;
  uint64_t child = 0;
  std::shared_ptr<AsyncOperation> load;

  Wait() = default;
  explicit Wait(Kind k) : kind(k) {}
};

class ChildAwaiter;

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    ObjectId owner;  // the component the routine runs on (0 for none)
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    ChildAwaiter await_transform(Routine&& child);
    template <class A>
    A&& await_transform(A&& awaiter) { return std::forward<A>(awaiter); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine frame over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

class WaitAwaiter {
 public:
  explicit WaitAwaiter(Wait wait) : wait_(std::move(wait)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait_); }
  void await_resume() const noexcept {}

 private:
  Wait wait_;
};

class ChildAwaiter {
 public:
  ChildAwaiter(uint64_t child, bool finished) : child_(child), finished_(finished) {}
  bool await_ready() const noexcept { return finished_; }
  void await_suspend(Routine::Handle h) {
    Wait w(Wait::Kind::Child);
    w.child = child_;
    h.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}

 private:
  uint64_t child_;
  bool finished_;
};

WaitAwaiter nextFrame();
WaitAwaiter waitSeconds(float seconds);
WaitAwaiter waitSecondsRealtime(float seconds);
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
WaitAwaiter waitFixedStep();
WaitAwaiter waitEndOfFrame();
WaitAwaiter waitLoad(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine

#pragma once
// The scene-wide host of routines that belong to no particular component: delayed actions,
// actions run once a condition holds, chains of such steps, wait loops and repeating updates.
// It is a Singleton, so it is made on first use (an object named "CoroutineHandler") and lives
// for the whole run. The operations that take an `Obj` run the routine on that component
// instead, and the routine ends when `Obj` is destroyed or deactivated.
#include <functional>
#include <memory>

#include "framework/CoroutineSequence.h"
#include "framework/KestrelUpdate.h"
#include "framework/Singleton.h"
#include "platform/core/RoutineScheduler.h"

namespace Kestrum {

class CoroutineHandler : public Singleton<CoroutineHandler> {
  ENGINE_COMPONENT(CoroutineHandler, Kestrum::Singleton<CoroutineHandler>)
 public:
  /// The repeating updates of the registered handler (set in its creation step).
  static std::unique_ptr<KestrelUpdate> updator;

  /// Register-or-destroy; the registered handler then makes a new `updator` bound to itself.
  void Awake() override;

  static engine::RoutineHandle StartStaticCoroutine(engine::Routine routine);
  static void StopStaticCoroutine(engine::RoutineHandle handle);
  /// Starts the routine on the handler, whichever component this is called on.
  engine::RoutineHandle Start_Coroutine(engine::Routine routine);
  /// Stops every routine running on the handler.
  static void StopAll();

  // Repeating updates, forwarded to `updator`.
  template <class O>
  static void DoUpdate(O* obj, void (O::*method)(), float delay) {
    updater().DoUpdate(obj, method, delay);
  }
  static void DoUpdate(void (*fn)(), float delay) { updater().DoUpdate(fn, delay); }
  static void DoUpdate(const void* key, std::function<void()> action, float delay) {
    updater().DoUpdate(key, std::move(action), delay);
  }
  template <class O>
  static void RemoveUpdate(O* obj, void (O::*method)(), float delay) {
    updater().RemoveUpdate(obj, method, delay);
  }
  static void RemoveUpdate(void (*fn)(), float delay) { updater().RemoveUpdate(fn, delay); }
  static void RemoveUpdate(const void* key, float delay) { updater().RemoveUpdate(key, delay); }
  static void StopUpdate(float delay) { updater().StopUpdate(delay); }

  /// Runs `action` after `seconds` (real time when `realTime`), never before the next frame.
  static engine::RoutineHandle AfterWait(std::function<void()> action, float seconds, bool realTime = false);
  static engine::RoutineHandle AfterWait(engine::Component* Obj, std::function<void()> action, float seconds,
                                         bool realTime = false);
  /// Runs the steps one after another, each to its end before the next begins.
  static engine::RoutineHandle AfterWait(Sequences sequences);
  static engine::RoutineHandle AfterWait(engine::Component* Obj, Sequences sequences);
  /// Runs `action` once `condition` holds (tested once per frame, from the next frame on).
  static engine::RoutineHandle AfterWait(std::function<void()> action, std::function<bool()> condition);
  static engine::RoutineHandle AfterWait(engine::Component* Obj, std::function<void()> action,
                                         std::function<bool()> condition);
  /// Until `condition` holds (tested before every wait): wait `seconds`, then run `action`. With
  /// `seconds` 0 the action repeats within the frame, so it must bring the condition about.
  static engine::RoutineHandle WaitLoop(std::function<void()> action, std::function<bool()> condition, float seconds,
                                        bool realTime = false);
  static engine::RoutineHandle WaitLoop(engine::Component* Obj, std::function<void()> action,
                                        std::function<bool()> condition, float seconds, bool realTime = false);

  /// The wait loop's routine (also usable on its own).
  static engine::Routine WaitLoopRoutine(std::function<void()> action, std::function<bool()> condition, float seconds,
                                         bool realTime);
  /// The routine that runs steps in order.
  static engine::Routine SequenceRoutine(Sequences sequences);

 private:
  static KestrelUpdate& updater();
};

}  // namespace Kestrum

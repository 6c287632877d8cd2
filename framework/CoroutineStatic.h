/*
 * Offers static functions alone, so no object is needed to call them; each returns the handle of
 * the routine it started.
 */
#pragma once
// The CoroutineHandler operations that run on a given component, under a second name.
#include <functional>

#include "framework/CoroutineSequence.h"
#include "platform/core/RoutineScheduler.h"

namespace engine {
// A declaration is enough because Obj is passed as a pointer.
class Component;
}

namespace Kestrum {

class CoroutineStatic {
 public:
  static engine::RoutineHandle AfterWait(engine::Component* Obj, std::function<void()> action, float seconds,
                                         bool realTime = false);
  static engine::RoutineHandle AfterWait(engine::Component* Obj, Sequences sequences);
  // The third argument picks the overload: 2.0f selects the delay above, a callable returning bool
  // this one.
  static engine::RoutineHandle AfterWait(engine::Component* Obj, std::function<void()> action,
                                         std::function<bool()> condition);
  static engine::RoutineHandle WaitLoop(engine::Component* Obj, std::function<void()> action,
                                        std::function<bool()> condition, float seconds, bool realTime = false);
};

}  // namespace Kestrum

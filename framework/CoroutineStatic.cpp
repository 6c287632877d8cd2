/*
 * Forwards each call to the CoroutineHandler overload of the same name that takes a component, and
 * returns the handle it gets from there. The checks are made there too, so a null or dying Obj is
 * refused with std::invalid_argument.
 */
#include "framework/CoroutineStatic.h"

#include "framework/CoroutineHandler.h"

namespace Kestrum {

engine::RoutineHandle CoroutineStatic::AfterWait(engine::Component* Obj, std::function<void()> action, float seconds,
                                                 bool realTime) {
  // The callable was taken by value, so it is moved on to spare a second copy of its captures.
  return CoroutineHandler::AfterWait(Obj, std::move(action), seconds, realTime);
}

engine::RoutineHandle CoroutineStatic::AfterWait(engine::Component* Obj, Sequences sequences) {
  return CoroutineHandler::AfterWait(Obj, std::move(sequences));
}

engine::RoutineHandle CoroutineStatic::AfterWait(engine::Component* Obj, std::function<void()> action,
                                                 std::function<bool()> condition) {
  return CoroutineHandler::AfterWait(Obj, std::move(action), std::move(condition));
}

engine::RoutineHandle CoroutineStatic::WaitLoop(engine::Component* Obj, std::function<void()> action,
                                                std::function<bool()> condition, float seconds, bool realTime) {
  return CoroutineHandler::WaitLoop(Obj, std::move(action), std::move(condition), seconds, realTime);
}

}  // namespace Kestrum

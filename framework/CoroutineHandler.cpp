/*
 * Turns each request into a routine and starts it, either on the singleton found through
 * Instance() or on the component passed as Obj. The timed and conditional forms wrap their
 * callables in a step and run its Behaviour, while chains and wait loops have routines of their
 * own here. Repeating updates take another path, through the shared updator, which updater()
 * rebinds when the handler has changed.
 */
#include "framework/CoroutineHandler.h"

#include <stdexcept>
#include <string>

#include "framework/CoroutineCondition.h"
#include "framework/CoroutineDelay.h"
#include "platform/core/ComponentType.h"

namespace Kestrum {

ENGINE_REGISTER_COMPONENT(CoroutineHandler)

std::unique_ptr<KestrelUpdate> CoroutineHandler::updator;

namespace {

// A wait loop whose action never brings its condition about would hang the game inside one
// frame; after this many immediate rounds the loop gives up with an error instead.
constexpr long kMaxImmediateRounds = 1000000;

// Throws std::invalid_argument before a routine is started when Obj is null or already being
// destroyed; operation names the calling function in the message.
engine::Component* requireObj(engine::Component* Obj, const char* operation) {
  if (!Obj || Obj->isDestroying())
    throw std::invalid_argument(std::string("CoroutineHandler.") + operation + ": Obj is absent");
  return Obj;
}

}  // namespace

void CoroutineHandler::Awake() {
  Singleton::Awake();
  // A duplicate that lost the registration in Singleton::Awake is not the instance, so it must
  // leave the live handler's updator alone.
  if (instance.get() == this) updator = std::make_unique<KestrelUpdate>(this);
}

KestrelUpdate& CoroutineHandler::updater() {
  CoroutineHandler* handler = Instance();
  // Covers both a missing updator and one still bound to an earlier handler, so callers get one
  // that belongs to the current instance.
  if (!updator || updator->mono.get() != handler) updator = std::make_unique<KestrelUpdate>(handler);
  return *updator;
}

engine::RoutineHandle CoroutineHandler::StartStaticCoroutine(engine::Routine routine) {
  return Instance()->StartCoroutine(std::move(routine));
}

void CoroutineHandler::StopStaticCoroutine(engine::RoutineHandle handle) { Instance()->StopCoroutine(handle); }

engine::RoutineHandle CoroutineHandler::Start_Coroutine(engine::Routine routine) {
  return StartStaticCoroutine(std::move(routine));
}

void CoroutineHandler::StopAll() { Instance()->StopAllCoroutines(); }

engine::RoutineHandle CoroutineHandler::AfterWait(std::function<void()> action, float seconds, bool realTime) {
  CoroutineHandler* handler = Instance();
  // make_shared matters here: Behaviour takes shared ownership of the step through keepAlive(), so
  // the step outlives this local pointer while the routine waits.
  auto step = std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime);
  return handler->StartCoroutine(step->Behaviour());
}

engine::RoutineHandle CoroutineHandler::AfterWait(engine::Component* Obj, std::function<void()> action, float seconds,
                                                  bool realTime) {
  requireObj(Obj, "AfterWait");
  auto step = std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime);
  return Obj->StartCoroutine(step->Behaviour());
}

engine::RoutineHandle CoroutineHandler::AfterWait(Sequences sequences) {
  CoroutineHandler* handler = Instance();
  return handler->StartCoroutine(SequenceRoutine(std::move(sequences)));
}

engine::RoutineHandle CoroutineHandler::AfterWait(engine::Component* Obj, Sequences sequences) {
  requireObj(Obj, "AfterWait");
  return Obj->StartCoroutine(SequenceRoutine(std::move(sequences)));
}

engine::RoutineHandle CoroutineHandler::AfterWait(std::function<void()> action, std::function<bool()> condition) {
  CoroutineHandler* handler = Instance();
  auto step = std::make_shared<CoroutineCondition>(std::move(action), std::move(condition));
  return handler->StartCoroutine(step->Behaviour());
}

engine::RoutineHandle CoroutineHandler::AfterWait(engine::Component* Obj, std::function<void()> action,
                                                  std::function<bool()> condition) {
  requireObj(Obj, "AfterWait");
  auto step = std::make_shared<CoroutineCondition>(std::move(action), std::move(condition));
  return Obj->StartCoroutine(step->Behaviour());
}

engine::RoutineHandle CoroutineHandler::WaitLoop(std::function<void()> action, std::function<bool()> condition,
                                                 float seconds, bool realTime) {
  CoroutineHandler* handler = Instance();
  return handler->StartCoroutine(WaitLoopRoutine(std::move(action), std::move(condition), seconds, realTime));
}

engine::RoutineHandle CoroutineHandler::WaitLoop(engine::Component* Obj, std::function<void()> action,
                                                 std::function<bool()> condition, float seconds, bool realTime) {
  requireObj(Obj, "WaitLoop");
  return Obj->StartCoroutine(WaitLoopRoutine(std::move(action), std::move(condition), seconds, realTime));
}

// Takes the list by value so that the routine's frame owns the steps across suspensions. Null
// entries are skipped, and an empty list ends without a wait.
engine::Routine CoroutineHandler::SequenceRoutine(Sequences sequences) {
  for (const auto& step : sequences)
    if (step) co_await step->Behaviour();
}

engine::Routine CoroutineHandler::WaitLoopRoutine(std::function<void()> action, std::function<bool()> condition,
                                                  float seconds, bool realTime) {
  // The delay's Behaviour (wait, then act) is run inline: the first action follows a full wait.
  long immediate = 0;
  // An empty condition ends the loop without running the action, whereas a CoroutineCondition step
  // with an empty condition does run its action.
  while (condition && !condition()) {
    if (seconds != 0) {
      immediate = 0;
      if (realTime)
        co_await engine::waitSecondsRealtime(seconds);
      else
        co_await engine::waitSeconds(seconds);
    } else if (++immediate > kMaxImmediateRounds) {
      // The count rises before each action, so with seconds 0 exactly 1000000 actions run; the
      // next failed test of the condition throws.
      throw std::runtime_error("CoroutineHandler.WaitLoop: the condition still fails after " +
                               std::to_string(kMaxImmediateRounds) + " immediate actions; giving up");
    }
    if (action) action();
  }
}

}  // namespace Kestrum

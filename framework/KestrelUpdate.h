#pragma once
// Repeating updates grouped by interval. Each interval (compared exactly) has one routine on the
// component `mono` that repeats for ever: wait for the next physics step, wait `delay` seconds of
// game time, then run every action of the group once, in the order they were added. At time
// scale 0 no physics step runs, so the groups stand still.
//
// An action is identified like an event listener: an object and one of its methods, a free
// function, or a callable with a key. Removing takes away one registration.
#include <functional>
#include <map>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace Kestrum {

class KestrelUpdate {
 public:
  struct UpdateData {
    engine::Event<> action;  // the group's actions, run together
    engine::RoutineHandle coroutine;
  };

  explicit KestrelUpdate(engine::Component* mono);

  std::map<float, std::shared_ptr<UpdateData>> updateCoroutines;
  engine::Ref<engine::Component> mono;

  template <class O>
  void DoUpdate(O* obj, void (O::*method)(), float delay) {
    add(delay, [&](engine::Event<>& e) { e.add(obj, method); });
  }
  void DoUpdate(void (*fn)(), float delay);
  void DoUpdate(const void* key, std::function<void()> action, float delay);

  template <class O>
  void RemoveUpdate(O* obj, void (O::*method)(), float delayRegistor) {
    remove(delayRegistor, [&](engine::Event<>& e) { e.remove(obj, method); });
  }
  void RemoveUpdate(void (*fn)(), float delayRegistor);
  void RemoveUpdate(const void* key, float delayRegistor);

  /// Stops the group of this interval and forgets its actions.
  void StopUpdate(float delayRegistor);

  /// Whether a group of this interval runs.
  bool HasUpdate(float delay) const { return updateCoroutines.count(delay) != 0; }

 private:
  void add(float delay, const std::function<void(engine::Event<>&)>& attach);
  void remove(float delay, const std::function<void(engine::Event<>&)>& detach);
  static engine::Routine Tick(std::shared_ptr<UpdateData> data, float delay);
};

}  // namespace Kestrum

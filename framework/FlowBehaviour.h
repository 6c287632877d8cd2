#pragma once
// A fluent builder of a chain of steps run on one component:
//
//   FlowBehaviour::Builder(this)->AfterWait(showBanner, 1.0f)->AfterWait(openDialog, isReady)->Start();
//
// The latest builder is kept in `instance`. Each builder appends to its own list, so holding two
// builders at once is harmless, though the design only ever builds one chain at a time.
#include <functional>
#include <memory>

#include "framework/CoroutineSequence.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"

namespace Kestrum {

class FlowBehaviour : public std::enable_shared_from_this<FlowBehaviour> {
 public:
  static inline std::shared_ptr<FlowBehaviour> instance;
  engine::Ref<engine::Component> monobehaviour;
  Sequences sequences;

  /// A new, empty builder for `behaviour`, also kept in `instance`.
  static std::shared_ptr<FlowBehaviour> Builder(engine::Component* behaviour);
  /// Appends a wait of `seconds` followed by `action`.
  std::shared_ptr<FlowBehaviour> AfterWait(std::function<void()> action, float seconds, bool realTime = false);
  /// Appends a wait until `condition` followed by `action`.
  std::shared_ptr<FlowBehaviour> AfterWait(std::function<void()> action, std::function<bool()> condition);
  /// Runs the steps in order on the builder's component (they end with it).
  engine::RoutineHandle Start();
};

}  // namespace Kestrum

/*
 * Collects delay and condition steps in a list, then hands that list to CoroutineHandler to run on
 * the builder's component. Each AfterWait returns the same builder, so calls chain until Start.
 */
#include "framework/FlowBehaviour.h"

#include "framework/CoroutineCondition.h"
#include "framework/CoroutineDelay.h"
#include "framework/CoroutineHandler.h"

namespace Kestrum {

std::shared_ptr<FlowBehaviour> FlowBehaviour::Builder(engine::Component* behaviour) {
  auto builder = std::make_shared<FlowBehaviour>();
  builder->monobehaviour = behaviour;
  instance = builder;
  return builder;
}

std::shared_ptr<FlowBehaviour> FlowBehaviour::AfterWait(std::function<void()> action, float seconds, bool realTime) {
  sequences.push_back(std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime));
  return shared_from_this();
}

std::shared_ptr<FlowBehaviour> FlowBehaviour::AfterWait(std::function<void()> action, std::function<bool()> condition) {
  sequences.push_back(std::make_shared<CoroutineCondition>(std::move(action), std::move(condition)));
  return shared_from_this();
}

engine::RoutineHandle FlowBehaviour::Start() {
  // The list is copied, so the builder may be dropped or extended afterwards; a null component
  // makes this throw std::invalid_argument.
  return CoroutineHandler::AfterWait(monobehaviour.get(), sequences);
}

}  // namespace Kestrum

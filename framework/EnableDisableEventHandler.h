#pragma once
// Runs call lists wired in the scene each time its object is enabled or disabled.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

class EnableDisableEventHandler : public engine::Component {
  ENGINE_COMPONENT(EnableDisableEventHandler, engine::Component)
 public:
  engine::CallList onEnableEvent;
  engine::CallList onDisableEvent;

  void OnEnable() override { onEnableEvent.Invoke(); }
  void OnDisable() override { onDisableEvent.Invoke(); }
  /// Does nothing; scenes still name it in their call lists.
  void HideBanner() {}

  static void reflect(engine::TypeBuilder<EnableDisableEventHandler>& t);
};

#pragma once
// Runs call lists wired in the scene when its object starts, is enabled, is disabled or is
// destroyed: the way a screen or panel reports that it opened or closed.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

class Enable_Disable_Handler : public engine::Component {
  ENGINE_COMPONENT(Enable_Disable_Handler, engine::Component)
 public:
  engine::CallList start;
  engine::CallList onEnable;
  engine::CallList onDisable;
  engine::CallList onDestroy;

  void Start() override { start.Invoke(); }
  void OnEnable() override { onEnable.Invoke(); }
  void OnDisable() override { onDisable.Invoke(); }
  void OnDestroy() override { onDestroy.Invoke(); }

  static void reflect(engine::TypeBuilder<Enable_Disable_Handler>& t);
};

#pragma once
// The generic component singleton. A component class T derives from Singleton<T>:
//
//   class FbAnalytics : public Kestrum::Singleton<FbAnalytics> {
//     ENGINE_COMPONENT(FbAnalytics, Kestrum::Singleton<FbAnalytics>)
//     void Awake() override { Singleton::Awake(); ... }   // the base step first
//   };
//
// T::Instance() finds or creates the instance. The creation step (Awake) registers the first
// instance and keeps its object across scene loads; a later duplicate (a scene holding one is
// loaded again) destroys its own scene object, and the registered one stays.
#include "framework/SingletonRegistry.h"
#include "platform/core/Component.h"

namespace Kestrum {

template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered instance; made (on a new object named after T) when there is none.
  static T* Instance() { return detail::findOrCreate<T>(instance); }

  /// Register-or-destroy. Subclasses that override it call it first.
  void Awake() override { detail::registerOrDestroy<T>(instance, static_cast<T*>(this)); }

 protected:
  static inline engine::Ref<T> instance;
};

}  // namespace Kestrum

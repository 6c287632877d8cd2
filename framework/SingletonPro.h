#pragma once
// The singleton of the ROL family: find-or-create Instance, register-or-destroy in the creation
// step and survival across scene loads, as Singleton.
#include "framework/ROL.h"
#include "framework/SingletonRegistry.h"

namespace Kestrum {

template <class T>
class SingletonPro : public ROL {
 public:
  static T* Instance() { return detail::findOrCreate<T>(instance); }
  void Awake() override { detail::registerOrDestroy<T>(instance, static_cast<T*>(this)); }

 protected:
  static inline engine::Ref<T> instance;
};

}  // namespace Kestrum

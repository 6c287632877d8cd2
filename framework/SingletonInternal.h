#pragma once
// A singleton that only remembers the first instance for its subclass's own use: no public
// Instance, no survival across scene loads, duplicates left alone.
#include "framework/SingletonRegistry.h"
#include "platform/core/Component.h"

namespace Kestrum {

template <class T>
class SingletonInternal : public engine::Component {
 public:
  void Awake() override { detail::registerIfNone<T>(instance, static_cast<T*>(this)); }

 protected:
  static inline engine::Ref<T> instance;
};

}  // namespace Kestrum

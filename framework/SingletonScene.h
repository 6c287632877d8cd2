#pragma once
// A singleton that lives and dies with its scene: the first instance registers itself; it is
// not kept across scene loads, and duplicates are left alone.
#include "framework/Singleton.h"

namespace Kestrum {

template <class T>
class SingletonScene : public Singleton<T> {
 public:
  void Awake() override { detail::registerIfNone<T>(Singleton<T>::instance, static_cast<T*>(this)); }
};

}  // namespace Kestrum

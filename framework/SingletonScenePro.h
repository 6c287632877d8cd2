#pragma once
// The scene-bound singleton of the ROL family: registers when none is registered; neither kept
// across scene loads nor destroying duplicates.
#include "framework/SingletonPro.h"

namespace Kestrum {

template <class T>
class SingletonScenePro : public SingletonPro<T> {
 public:
  void Awake() override { detail::registerIfNone<T>(SingletonPro<T>::instance, static_cast<T*>(this)); }
};

}  // namespace Kestrum

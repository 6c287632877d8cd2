#pragma once
// The steps the singleton bases share: find-or-create an instance, register-or-destroy in the
// creation step, and register-if-none for the scene-bound variants. The registered instance is
// a handle, so a singleton whose object was destroyed (by a scene load, say) reads as absent.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Kestrum::detail {

/// The registered instance if present; else the first active T in the loaded scenes; else a
/// new scene object named after T carrying a new T, whose creation step registers it.
template <class T>
T* findOrCreate(engine::Ref<T>& instance) {
  if (instance.alive()) return instance.get();
  for (T* found : engine::GameObject::FindObjectsOfType<T>())
    if (!found->isDestroying()) {
      instance = found;
      return found;
    }
  engine::GameObject* object = engine::GameObject::Create(T::staticType().name());
  T* made = object->AddComponent<T>();
  // Adding to an active object runs the creation step at once. While a scene is being built it
  // runs later; remembering the new component now keeps a second call from making another.
  if (!instance.alive()) instance = made;
  return instance.get();
}

/// The first instance registers itself and survives scene loads; a later one destroys its own
/// scene object. Returns whether `self` is the registered instance.
template <class T>
bool registerOrDestroy(engine::Ref<T>& instance, T* self) {
  if (!instance.alive() || instance.get() == self) {
    instance = self;
    engine::GameObject::DontDestroyOnLoad(self->gameObject());
    return true;
  }
  engine::GameObject::Destroy(self->gameObject());
  return false;
}

/// Registers `self` when nothing is registered; never persists nor destroys.
template <class T>
bool registerIfNone(engine::Ref<T>& instance, T* self) {
  if (instance.alive() && instance.get() != self) return false;
  instance = self;
  return true;
}

}  // namespace Kestrum::detail

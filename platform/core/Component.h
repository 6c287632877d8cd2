#pragma once
// A behaviour attached to a scene object. The engine calls the life-cycle hooks below at fixed
// points of the frame (see the frame order in Engine.cpp):
//   Awake       once, when the object is first active (or at once when added to an active object)
//   OnEnable    each time the component becomes enabled and its object active in the hierarchy
//   Start       once, before the component's first FixedUpdate or Update
//   FixedUpdate every physics step;  Update every frame;  LateUpdate after all Updates
//   OnDisable   each time it stops being enabled-and-active;  OnDestroy once, when freed
// Routines started on a component stop when it is destroyed or its object is deactivated.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class ComponentType;
class Collider;
struct Collision;

void activateBuiltObject(GameObject* root);

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  /// "Type.field on object 'Name'", for messages about a value this component holds.
  std::string fieldOf(const char* field) const;
  virtual const ComponentType& type() const = 0;
  static const ComponentType& staticType();

  bool enabled() const { return enabled_; }
  /// Enabling or disabling runs OnEnable or OnDisable when the object is active.
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool compareTag(const std::string& tag) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Routines (run by the engine's scheduler, owned by this component).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Timed invocations of a registered method by name, in game time. An unknown name throws.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  /// Checks the serialised values after a scene or prefab was read, before Awake. Returns an
  /// error message naming the field (empty when all is well); the load then fails with it.
  virtual std::string validate() const { return {}; }

  // Life cycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend void activateBuiltObject(GameObject* root);
  friend class SceneBuild;
  /// Awake if not yet, then OnEnable if enabled; queues Start. The object is active.
  static void activate(Component* c);
  /// OnDisable if OnEnable ran.
  static void deactivate(Component* c);
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
};

/// Declares the type information of a component class; pair with ENGINE_REGISTER_COMPONENT in
/// the class's .cpp file, which also gives it its serialised fields and invokable methods
/// through `static void reflect(engine::TypeBuilder<T>&)` when the class declares one.
/// True when `c` is of `type` or a type derived from it, by the registered type information
/// (much cheaper than a dynamic_cast, which compares type names).
bool isOfType(const Component* c, const ComponentType& type);

namespace detail {
/// T declares its own type information (not only inherited from a registered base).
template <class T>
concept OwnComponentType = requires { typename T::ComponentClass; } && std::is_same_v<typename T::ComponentClass, T>;
}  // namespace detail

/// `c` as a T, or null: by the registered types when T has its own, else by dynamic_cast.
template <class T>
T* componentAs(Component* c) {
  if constexpr (detail::OwnComponentType<T>) return isOfType(c, T::staticType()) ? static_cast<T*>(c) : nullptr;
  else return dynamic_cast<T*>(c);
}

#define ENGINE_COMPONENT(Type, BaseType)                                   \
 public:                                                                  \
  using Base = BaseType;                                                  \
  using ComponentClass = Type;                                            \
  static const ::engine::ComponentType& staticType();                     \
  const ::engine::ComponentType& type() const override { return staticType(); }

}  // namespace engine

#pragma once
// Run-time type information of component classes: the name used in scene files, the factory,
// the serialised fields and the methods that timed invocations and scene call lists may name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Method.h"
#include "platform/core/Reflection.h"

namespace engine {

class Component;

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  const ComponentType* base() const { return base_; }
  /// True when this type is `other` or derives from it.
  bool isA(const ComponentType& other) const;
  /// True when `c` is an instance of this type's class by C++'s own test (dynamic_cast); the
  /// check that each type names its real base, which isA relies on.
  bool isInstance(const Component* c) const { return isInstance_(c); }
  bool canCreate() const { return static_cast<bool>(create_); }
  std::unique_ptr<Component> create() const;

  /// Own serialised fields (not the base's), in declared order.
  const std::vector<FieldDesc>& fields() const { return fields_; }
  /// The address of the concrete object that this type's field accessors expect.
  void* self(Component* c) const { return toSelf_(c); }
  /// A method of this type or a base, or null.
  const MethodDesc* findMethod(const std::string& name) const;

  bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;

  /// The registered type with this scene-file name, or null.
  static const ComponentType* find(const std::string& name);
  static std::vector<const ComponentType*> all();

  template <class T> static const ComponentType& define(const char* name);
  /// The root of the hierarchy: no base, no factory.
  static const ComponentType& defineRoot(const char* name);

 private:
  template <class T> friend class TypeBuilder;
  static void registerType(ComponentType* type);

  std::string name_;
  const ComponentType* base_ = nullptr;
  std::function<std::unique_ptr<Component>()> create_;
  void* (*toSelf_)(Component*) = nullptr;
  bool (*isInstance_)(const Component*) = nullptr;
  std::vector<FieldDesc> fields_;
  std::map<std::string, MethodDesc> methods_;
};

/// Collects a component type's fields and methods in its reflect function.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    type_.fields_.push_back(FieldDesc{name, &typeDesc<M>(),
                                      [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }
  template <class F>
  TypeBuilder& method(const char* name, F T::*fn) {
    type_.methods_[name] = makeMethod<T>(name, fn);
    return *this;
  }

 private:
  ComponentType& type_;
};

namespace detail {
template <class T>
concept HasOwnReflect = requires(TypeBuilder<T>& b) { T::reflect(b); };
template <class T>
concept HasBase = requires { typename T::Base; };
}  // namespace detail

template <class T>
const ComponentType& ComponentType::define(const char* name) {
  auto* type = new ComponentType();  // lives for the whole run, like the class itself
  type->name_ = name;
  if constexpr (detail::HasBase<T>) type->base_ = &T::Base::staticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    type->create_ = [] { return std::unique_ptr<Component>(new T()); };
  type->toSelf_ = [](Component* c) -> void* { return static_cast<T*>(c); };
  type->isInstance_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  if constexpr (requires { &T::Update; }) type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  if constexpr (requires { &T::FixedUpdate; })
    type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  if constexpr (requires { &T::LateUpdate; })
    type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  if (type->base_) {
    type->hasUpdate |= type->base_->hasUpdate;
    type->hasFixedUpdate |= type->base_->hasFixedUpdate;
    type->hasLateUpdate |= type->base_->hasLateUpdate;
  }
  if constexpr (detail::HasOwnReflect<T>) {
    TypeBuilder<T> builder(*type);
    T::reflect(builder);
  }
  registerType(type);
  return *type;
}

#define ENGINE_REGISTER_COMPONENT(Type)                                                 \
  const ::engine::ComponentType& Type::staticType() {                                   \
    static const ::engine::ComponentType& t = ::engine::ComponentType::define<Type>(#Type); \
    return t;                                                                           \
  }                                                                                     \
  namespace {                                                                           \
  [[maybe_unused]] const bool registered_component_##Type = (Type::staticType(), true); \
  }

}  // namespace engine

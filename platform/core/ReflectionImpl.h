/*
 * Builds the run-time description of a field type, chosen at compile time by a chain of type
 * tests. The result pairs a kind with callbacks on untyped pointers, so that code such as the
 * scene builder can switch on the kind and fill a field without knowing its C++ type. Lists refer
 * to their element's description, which makes nested types work.
 */
#pragma once
// Template bodies of typeDesc<T>(); included by Reflection.h.
#include <iterator>
#include <string>

#include "platform/core/EnumValues.h"

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class Ref;

namespace detail {

template <class T>
TypeDesc makeDesc() {
  TypeDesc d{};
  // A type without copy assignment gets no copy callback, so it can still be described.
  if constexpr (std::is_copy_assignable_v<T>)
    d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
  if constexpr (std::is_same_v<T, bool>) {
    d.kind = ValueKind::Bool;
    d.name = "bool";
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int32_t>) {
    d.kind = ValueKind::Int;
    d.name = "int";
  } else if constexpr (std::is_same_v<T, float>) {
    d.kind = ValueKind::Float;
    d.name = "float";
  } else if constexpr (std::is_same_v<T, std::string>) {
    d.kind = ValueKind::String;
    d.name = "string";
  } else if constexpr (std::is_same_v<T, Vector2>) {
    d.kind = ValueKind::Vector2;
    d.name = "Vector2";
  } else if constexpr (std::is_same_v<T, Vector3>) {
    d.kind = ValueKind::Vector3;
    d.name = "Vector3";
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    d.kind = ValueKind::Quaternion;
    d.name = "Quaternion";
  } else if constexpr (std::is_same_v<T, Color>) {
    d.kind = ValueKind::Color;
    d.name = "Color";
  } else if constexpr (std::is_enum_v<T>) {
    // Enum fields are written through an int32_t pointer; a one-byte enum would have the three
    // bytes after it overwritten.
    static_assert(sizeof(T) == sizeof(int32_t), "serialised enums are 32-bit");
    d.kind = ValueKind::Enum;
    d.name = "enum";
    if constexpr (EnumValues<T>::known) d.enumValues.assign(std::begin(EnumValues<T>::values), std::end(EnumValues<T>::values));
  } else if constexpr (std::is_same_v<T, CallList>) {
    d.kind = ValueKind::CallList;
    d.name = "CallList";
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    d.kind = ValueKind::List;
    // Recursion through typeDesc: a vector of vectors of int is named "list of list of int".
    d.element = &typeDesc<E>();
    d.name = "list of " + d.element->name;
    d.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
    d.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
    // No bounds check, and a later resize can invalidate the pointer; resize first, then index
    // below size().
    d.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    d.getRef = [](const void* f) -> Object* { return static_cast<const T*>(f)->get(); };
    // An object of another type fails the dynamic_cast and leaves the reference null, with no
    // error.
    d.setRef = [](void* f, Object* o) { *static_cast<T*>(f) = T(o ? dynamic_cast<Target*>(o) : nullptr); };
    // Stores an id without needing the object, so a reference can name something not built yet.
    d.setRefId = [](void* f, ObjectId id) { *static_cast<T*>(f) = T::fromId(id); };
    if constexpr (std::is_same_v<Target, GameObject>) {
      d.kind = ValueKind::ObjectRef;
      d.name = "GameObject";
    } else {
      d.kind = ValueKind::ComponentRef;
      d.componentType = [] () -> const ComponentType& { return Target::staticType(); };
      d.name = "component reference";
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    using Target = typename IsSharedPtr<T>::Target;
    static_assert(std::is_base_of_v<Asset, Target>, "shared pointers in fields must be assets");
    d.kind = ValueKind::AssetRef;
    d.name = Target::kAssetKind;
    d.getAsset = [](const void* f) -> std::shared_ptr<Asset> { return *static_cast<const T*>(f); };
    d.setAsset = [](void* f, const std::shared_ptr<Asset>& a) {
      if (!a) {
        static_cast<T*>(f)->reset();
        return true;
      }
      auto typed = std::dynamic_pointer_cast<Target>(a);
      // A mismatched asset is reported as false and the field keeps its old value.
      if (!typed) return false;
      *static_cast<T*>(f) = typed;
      return true;
    };
  } else if constexpr (IsRecord<T>) {
    d.kind = ValueKind::Record;
    if constexpr (requires { T::kRecordName; }) d.name = T::kRecordName;
    else d.name = "record";
    RecordBuilder<T> builder(d);
    T::reflect(builder);
  } else {
    // The condition depends on T, so it fires only when an unsupported type reaches this branch.
    static_assert(sizeof(T) == 0, "type cannot be serialised");
  }
  return d;
}

}  // namespace detail
}  // namespace engine

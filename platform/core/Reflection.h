#pragma once
// Descriptions of serialisable values: enough for the scene loader, the JSON record serialiser
// and deep copies to read, write and copy fields without knowing the C++ types. The templates
// here build the descriptions; the code that walks them lives in a few .cpp files.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace engine {

class Object;
class GameObject;
class Component;
class ComponentType;
class CallList;
class Asset;

enum class ValueKind {
  Bool, Int, Float, String, Vector2, Vector3, Quaternion, Color,
  Enum, List, Record, ObjectRef, ComponentRef, AssetRef, CallList,
};

struct TypeDesc;

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> access;  // owner address -> field address
};

struct TypeDesc {
  ValueKind kind;
  std::string name;  // record, enum, component or asset type name, for messages
  // Enums: the values it may take (see EnumValues.h); empty when any number is taken.
  std::vector<int32_t> enumValues;
  std::function<void(void*, const void*)> copy;  // dst = src
  // Lists.
  const TypeDesc* element = nullptr;
  std::function<size_t(const void*)> size;
  std::function<void(void*, size_t)> resize;
  std::function<void*(void*, size_t)> at;
  // Records.
  std::vector<FieldDesc> fields;
  // References to scene objects and components: read and write the handle in a field.
  std::function<Object*(const void*)> getRef;
  std::function<void(void*, Object*)> setRef;
  std::function<void(void*, ObjectId)> setRefId;  // an id that may be reserved for an object made later
  std::function<const ComponentType&()> componentType;  // ComponentRef only
  // Assets: read and write a shared asset pointer in a field.
  std::function<std::shared_ptr<Asset>(const void*)> getAsset;
  std::function<bool(void*, const std::shared_ptr<Asset>&)> setAsset;  // false: wrong kind
};

template <class T> const TypeDesc& typeDesc();

/// Why `value` is none of the values the enum `type` may take ("7 is none of the values of this
/// enum: 0, 1, 2"), or empty (also for an enum that takes any number).
std::string enumValueProblem(const TypeDesc& type, int32_t value);

/// Collects the fields of a plain serialisable record in its `static void reflect(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeDesc& desc) : desc_(desc) {}
  template <class M>
  RecordBuilder& field(const char* name, M T::*member) {
    desc_.fields.push_back(FieldDesc{name, &typeDesc<M>(),
                                     [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }

 private:
  TypeDesc& desc_;
};

template <class T> class Ref;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T>
concept IsRecord = requires(RecordBuilder<T>& b) { T::reflect(b); };

template <class T> TypeDesc makeDesc();
}  // namespace detail

template <class T>
const TypeDesc& typeDesc() {
  static const TypeDesc desc = detail::makeDesc<T>();
  return desc;
}

}  // namespace engine

// The reference and asset parts need the complete object types.
#include "platform/core/ReflectionImpl.h"

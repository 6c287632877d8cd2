#pragma once
// A reference to a scene object or component that is safe to keep across frames: it reads as
// null once its target has been freed, and as "absent" (see alive()) once destruction was asked.
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or null once it has been freed.
  T* get() const {
    Object* o = ObjectTable::instance().resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  /// Present and not being destroyed.
  bool alive() const {
    T* t = get();
    return t && !static_cast<const Object*>(t)->isDestroying();
  }
  /// A reference by id, for the scene builder: the id may be reserved for an object of type T
  /// that does not exist yet (it reads as null until then).
  static Ref fromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine

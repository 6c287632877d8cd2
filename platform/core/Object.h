#pragma once
// Base of everything that lives in a scene (scene objects and components). Every object has a
// generation-checked id, so references held across frames can tell when their target is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;  // bumped each time the slot is freed
  bool operator==(const ObjectId&) const = default;
  bool valid() const { return index != 0; }
};

class Object;

/// The table of live objects. A slot's generation changes when its object is freed, so an id
/// that outlived its object no longer resolves.
class ObjectTable {
 public:
  // In the header, with resolve: every Ref is read through them, many times a frame.
  static ObjectTable& instance() {
    static ObjectTable table;
    return table;
  }
  ObjectId add(Object* object);
  void remove(ObjectId id);
  /// An id that resolves to nothing until an object adopts it (see adopt); released with
  /// remove. Lets a reference name an object that is made later.
  ObjectId reserve();
  /// Gives `object` the reserved id `reserved` in place of its own; false when the id is not
  /// a live reservation. Call it before anything has kept the object's first id.
  bool adopt(Object& object, ObjectId reserved);
  /// The object with this id, or null once it has been freed.
  Object* resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_{Slot{}};
  std::vector<uint32_t> free_;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// True from the moment destruction was requested; the object is freed at the next flush.
  bool isDestroying() const { return destroying_; }

  virtual const std::string& name() const = 0;

 protected:
  friend class Engine;
  bool destroying_ = false;

 private:
  friend class ObjectTable;
  ObjectId id_;
};

}  // namespace engine

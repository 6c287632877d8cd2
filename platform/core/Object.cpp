/*
 * Hands out and retires the ids by which live objects are found. Constructing an Object takes a
 * slot and destroying it releases the slot, which is later reused under a new generation.
 */
#include "platform/core/Object.h"

namespace engine {

ObjectId ObjectTable::add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[index].object = object;
  return ObjectId{index, slots_[index].generation};
}

void ObjectTable::remove(ObjectId id) {
  if (id.index == 0 || id.index >= slots_.size()) return;
  Slot& slot = slots_[id.index];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // An id with generation 1 stops matching here, before the slot's next user gets generation 2.
  ++slot.generation;
  free_.push_back(id.index);
}

ObjectId ObjectTable::reserve() { return add(nullptr); }

bool ObjectTable::adopt(Object& object, ObjectId reserved) {
  if (reserved.index == 0 || reserved.index >= slots_.size()) return false;
  Slot& slot = slots_[reserved.index];
  if (slot.generation != reserved.generation || slot.object) return false;
  // Releases the object's first slot; `slot` stays valid because remove() never resizes `slots_`.
  remove(object.id_);
  slot.object = &object;
  object.id_ = reserved;
  return true;
}

Object::Object() : id_(ObjectTable::instance().add(this)) {}
Object::~Object() { ObjectTable::instance().remove(id_); }

}  // namespace engine

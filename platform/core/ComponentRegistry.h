#pragma once
// The enabled components of one kind, in the order they were enabled, held by handle so that a
// freed component simply drops out.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

template <class T>
class ComponentRegistry {
 public:
  void add(T* c) {
    if (!at_.emplace(key(c), items_.size()).second) return;
    items_.emplace_back(c);
  }
  /// Takes `c` out; its place is left empty and reused when the list is next compacted (a
  /// level's hundreds of renderers leave one at a time, and each leaving walked the list).
  void remove(T* c) {
    auto it = at_.find(key(c));
    if (it == at_.end()) return;
    items_[it->second].reset();
    at_.erase(it);
    if (++empty_ > 32 && empty_ * 2 > items_.size()) compact();
  }
  /// The registered components still alive, in order; drops the freed ones.
  std::vector<T*> live() {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const Ref<T>& r : items_)
      if (T* c = r.get()) out.push_back(c);
    if (out.size() != items_.size()) compact();
    return out;
  }
  /// The same for a reader that may not change the list: the freed ones stay until the next
  /// non-const call.
  std::vector<T*> live() const {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const Ref<T>& r : items_)
      if (T* c = r.get()) out.push_back(c);
    return out;
  }
  /// Places in the list, taken ones and those left empty until the next compaction.
  size_t size() const { return items_.size(); }

 private:
  static uint64_t key(const T* c) {
    const ObjectId id = static_cast<const Object*>(c)->id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
  }
  // Keeps the live entries in order and numbers their places afresh.
  void compact() {
    size_t keep = 0;
    at_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* c = items_[i].get()) {
        items_[keep] = items_[i];
        at_.emplace(key(c), keep++);
      }
    items_.resize(keep);
    empty_ = 0;
  }

  std::vector<Ref<T>> items_;
  std::unordered_map<uint64_t, size_t> at_;  // place in items_ of each registered component, by id
  size_t empty_ = 0;                         // places emptied by remove since the last compaction
};

}  // namespace engine

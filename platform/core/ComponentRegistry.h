#pragma once
// The enabled components of one kind, in the order they were enabled, held by handle so that a
// freed component simply drops out.
#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

template <class T>
class ComponentRegistry {
 public:
  void add(T* c) {
    for (auto& r : items_)
      if (r.get() == c) return;
    items_.emplace_back(c);
  }
  void remove(T* c) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [c](const Ref<T>& r) { return !r.get() || r.get() == c; }),
                 items_.end());
  }
  /// The registered components still alive, in order; drops the freed ones.
  std::vector<T*> live() {
    std::vector<T*> out;
    out.reserve(items_.size());
    size_t keep = 0;
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* c = items_[i].get()) {
        out.push_back(c);
        items_[keep++] = items_[i];
      }
    items_.resize(keep);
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
  size_t size() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace engine

#pragma once
// A multicast event. A listener is an object and one of its member functions (or a free
// function); the same pair may be attached several times and is then called once per
// attachment. Removing takes away one attachment. Raising calls, in attachment order, every
// attachment that was in place when the raise began, once, and is safe when a listener adds or
// removes listeners, itself included, during the raise: one removed during the raise by another
// listener is still called in that raise (it was attached when the raise began) and not after
// it; one added is called from the next raise. A listener whose engine object has been freed
// is never called.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class T>
  void add(T* instance, void (T::*method)(Args...)) {
    listeners_.push_back(make(instance, method));
  }
  /// A free function or static method.
  void add(void (*fn)(Args...)) { listeners_.push_back(makeFree(fn)); }
  /// A callable identified by `key` (for lambdas; remove with the same key).
  void add(const void* key, std::function<void(Args...)> fn) {
    Listener l;
    l.instance = key;
    l.call = std::move(fn);
    listeners_.push_back(std::move(l));
  }

  template <class T>
  void remove(T* instance, void (T::*method)(Args...)) {
    removeMatching(make(instance, method));
  }
  void remove(void (*fn)(Args...)) { removeMatching(makeFree(fn)); }
  void remove(const void* key) {
    Listener l;
    l.instance = key;
    removeMatching(l);
  }
  void clear() {
    for (auto& l : listeners_) markRemoved(l);
    compact();
  }

  /// Number of live attachments.
  int count() const {
    int n = 0;
    for (auto& l : listeners_) n += l.removedAt ? 0 : 1;
    return n;
  }
  template <class T>
  int count(T* instance, void (T::*method)(Args...)) const {
    Listener probe = make(instance, method);
    int n = 0;
    for (auto& l : listeners_) n += (!l.removedAt && same(l, probe)) ? 1 : 0;
    return n;
  }

  void raise(Args... args) {
    ++raising_;
    // Entries are only compacted once no raise runs, so the first n are those attached now;
    // one removed after `began` was attached when this raise began and is still called.
    const size_t n = listeners_.size();
    const uint64_t began = ++clock_;
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].removedAt && listeners_[i].removedAt < began) continue;
      // A listener whose object has been freed is skipped and dropped.
      if (listeners_[i].owner.valid() && !ObjectTable::instance().resolve(listeners_[i].owner)) {
        markRemoved(listeners_[i]);
        continue;
      }
      auto call = listeners_[i].call;  // copy: the vector may grow during the call
      call(args...);
    }
    --raising_;
    compact();
  }
  void operator()(Args... args) { raise(args...); }

 private:
  struct Listener {
    const void* instance = nullptr;
    unsigned char method[sizeof(void (Event::*)())]{};
    size_t methodSize = 0;
    ObjectId owner;  // set when the instance is an engine object
    std::function<void(Args...)> call;
    uint64_t removedAt = 0;  // 0 while attached; else the clock_ value of its removal
  };

  template <class T>
  static Listener make(T* instance, void (T::*method)(Args...)) {
    Listener l;
    l.instance = instance;
    static_assert(sizeof(method) <= sizeof(l.method));
    std::memcpy(l.method, &method, sizeof(method));
    l.methodSize = sizeof(method);
    if constexpr (std::is_base_of_v<Object, T>) l.owner = static_cast<const Object*>(instance)->id();
    l.call = [instance, method](Args... a) { (instance->*method)(a...); };
    return l;
  }
  static Listener makeFree(void (*fn)(Args...)) {
    Listener l;
    l.instance = reinterpret_cast<const void*>(fn);
    l.call = fn;
    return l;
  }
  static bool same(const Listener& a, const Listener& b) {
    return a.instance == b.instance && a.methodSize == b.methodSize &&
           std::memcmp(a.method, b.method, a.methodSize) == 0;
  }
  void removeMatching(const Listener& probe) {
    for (auto& l : listeners_)
      if (!l.removedAt && same(l, probe)) {
        markRemoved(l);
        break;
      }
    compact();
  }
  void markRemoved(Listener& l) {
    if (!l.removedAt) l.removedAt = ++clock_;
  }
  void compact() {
    if (raising_ > 0) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.removedAt != 0; }),
                     listeners_.end());
  }

  std::vector<Listener> listeners_;
  int raising_ = 0;
  uint64_t clock_ = 0;  // orders raises and removals
};

}  // namespace engine

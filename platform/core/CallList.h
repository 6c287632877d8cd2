#pragma once
// A list of calls wired in scene data (for example a button's click) plus listeners added at run
// time. RemoveAllListeners removes only the run-time ones; the scene-wired calls stay.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Method.h"
#include "platform/core/Object.h"

namespace engine {

struct PersistentCall {
  ObjectId target;            // a component, or a scene object for its built-in methods
  std::string componentType;  // empty: the scene object itself
  std::string method;
  CallArg arg;
};

class CallList {
 public:
  void AddListener(std::function<void()> listener, const void* key = nullptr);
  /// Removes the run-time listeners added with this key.
  void RemoveListener(const void* key);
  void RemoveAllListeners();
  /// Runs the scene-wired calls, then the run-time listeners, each in the order added.
  void Invoke() const;

  int runtimeCount() const { return static_cast<int>(runtime_.size()); }
  int persistentCount() const { return static_cast<int>(persistent_.size()); }
  void addPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistent() const { return persistent_; }
  std::vector<PersistentCall>& persistent() { return persistent_; }

 private:
  struct Listener {
    const void* key;
    std::function<void()> fn;
  };
  std::vector<PersistentCall> persistent_;
  std::vector<Listener> runtime_;
};

}  // namespace engine

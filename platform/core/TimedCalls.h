#pragma once
// Timed invocations of a component's registered methods by name, in game time: once after a
// delay, or repeating. They die with their owner. Calls due in a frame run after Update in the
// order they fall due; a call scheduled while the phase runs waits for the next frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;
struct MethodDesc;

class TimedCalls {
 public:
  /// More calls than this in one frame means a runaway schedule; the rest is dropped with an error.
  static constexpr int kMaxCallsPerFrame = 10000;

  void schedule(Component* owner, const std::string& method, float delay, float repeatRate);
  void cancel(const Component* owner);
  void cancel(const Component* owner, const std::string& method);
  bool isScheduled(const Component* owner, const std::string& method) const;
  /// Runs the calls that are due at game time `now`.
  void run(double now);
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    ObjectId owner;
    std::string method;
    const MethodDesc* desc = nullptr;
    double due = 0;
    float repeat = -1;  // < 0: once
    uint64_t order = 0;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  uint64_t nextOrder_ = 0;
  double now_ = 0;
};

}  // namespace engine

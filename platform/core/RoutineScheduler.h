#pragma once
// Runs routines: starts them (synchronously up to their first wait), resumes each when its wait
// is met, and ends those whose owner component was destroyed or deactivated. Entries are kept in
// start order and walked by index over the count at the start of a pass, so routines started
// during a pass wait for the next one.
#include <cstdint>
#include <string>
#include <deque>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;

struct RoutineClocks {
  double gameTime = 0;
  double realTime = 0;
  uint64_t frame = 0;
  uint64_t physicsSteps = 0;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const RoutineClocks& clocks) : clocks_(clocks) {}
  ~RoutineScheduler();

  /// Starts a routine owned by `owner` (null: owned by nobody, stopped only explicitly).
  RoutineHandle start(Routine routine, Component* owner);
  /// Starts a child routine for the routine currently being resumed; returns its id and whether
  /// it already finished.
  std::pair<uint64_t, bool> startChild(Routine routine);
  void stop(RoutineHandle handle);
  void stopAll(const Component* owner);
  void stopEverything();
  bool isRunning(RoutineHandle handle) const;
  size_t count() const;

  /// Resumes routines whose per-frame wait is met (frames, times, conditions, children, loads).
  void resumeFrame();
  /// Resumes routines waiting for a physics step that has happened since they suspended.
  void resumeFixedStep();
  /// Resumes routines waiting for the end of the frame.
  void resumeEndOfFrame();

  /// The scheduler of the running engine.
  static RoutineScheduler& current();

 private:
  struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    ObjectId owner;
    bool hasOwner = false;
    uint64_t parent = 0;
    bool running = false;
    bool finished = false;  // ran to its end, failed, or was stopped
  };
  Entry* find(uint64_t id);
  const Entry* find(uint64_t id) const;
  bool ownerAlive(const Entry& e) const;
  bool ready(const Entry& e, Wait::Kind phase) const;
  /// Resumes one entry and arms its next wait; returns false once it ended.
  void resume(size_t index);
  void arm(Entry& e);
  size_t indexOf(const Entry* e) const;
  void finish(Entry& e);
  void sweep();
  void runPass(Wait::Kind phase);

  const RoutineClocks& clocks_;
  std::deque<Entry> entries_;  // deque: starting a routine mid-pass keeps references valid
  uint64_t nextId_ = 1;
  uint64_t resuming_ = 0;  // id of the entry being resumed, for children
  int passDepth_ = 0;
};

}  // namespace engine

/*
 * Drives coroutines from their first step to the destruction of their frames. Starting one runs it
 * at once to its first suspension, where the wait it left in its promise is stamped with the
 * current clocks. Passes for the frame, the physics step and the end of frame then compare those
 * stamps with the clocks and resume what is due. Ending a routine only marks its entry; the frame
 * is destroyed later in sweep(), because the coroutine may still be executing when it is stopped.
 */
#include "platform/core/RoutineScheduler.h"

#include <stdexcept>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

namespace engine {

WaitAwaiter nextFrame() { return WaitAwaiter(Wait(Wait::Kind::NextFrame)); }
WaitAwaiter waitSeconds(float seconds) {
  Wait w(Wait::Kind::GameSeconds);
  w.seconds = seconds;
  return WaitAwaiter(std::move(w));
}
WaitAwaiter waitSecondsRealtime(float seconds) {
  Wait w(Wait::Kind::RealSeconds);
  w.seconds = seconds;
  return WaitAwaiter(std::move(w));
}
WaitAwaiter waitUntil(std::function<bool()> condition) {
  Wait w(Wait::Kind::Until);
  w.until = std::move(condition);
  return WaitAwaiter(std::move(w));
}
WaitAwaiter waitWhile(std::function<bool()> condition) {
  Wait w(Wait::Kind::Until);
  // Stored as the negated condition under Until, so ready() needs no separate case.
  w.until = [c = std::move(condition)] { return !c(); };
  return WaitAwaiter(std::move(w));
}
WaitAwaiter waitFixedStep() { return WaitAwaiter(Wait(Wait::Kind::FixedStep)); }
WaitAwaiter waitEndOfFrame() { return WaitAwaiter(Wait(Wait::Kind::EndOfFrame)); }
WaitAwaiter waitLoad(std::shared_ptr<AsyncOperation> operation) {
  Wait w(Wait::Kind::Load);
  w.load = std::move(operation);
  return WaitAwaiter(std::move(w));
}

// Runs while the parent is still executing, before it suspends. A child that finishes without
// suspending makes await_ready() true, and the parent carries on without a wait.
ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  auto [id, finished] = RoutineScheduler::current().startChild(std::move(child));
  return ChildAwaiter(id, finished);
}

RoutineScheduler& RoutineScheduler::current() { return Engine::current().routines(); }

// Stopping only marks the entries; sweep() is what destroys the coroutine frames.
RoutineScheduler::~RoutineScheduler() { stopEverything(); sweep(); }

// The routine may already have ended when the handle comes back. No parent is recorded, so a
// routine started here from inside another outlives its starter.
RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
  if (!routine) return {};
  Entry e;
  e.id = nextId_++;
  e.handle = routine.release();
  if (owner) {
    e.owner = owner->id();
    e.hasOwner = true;
  }
  e.handle.promise().owner = e.owner;
  uint64_t id = e.id;
  entries_.push_back(std::move(e));
  resume(entries_.size() - 1);
  return RoutineHandle{id};
}

// The child takes over its parent's owner, so losing that owner ends both.
std::pair<uint64_t, bool> RoutineScheduler::startChild(Routine routine) {
  const Entry* parent = find(resuming_);
  Entry e;
  e.id = nextId_++;
  e.handle = routine.release();
  e.parent = resuming_;
  if (parent) {
    e.owner = parent->owner;
    e.hasOwner = parent->hasOwner;
  }
  e.handle.promise().owner = e.owner;
  uint64_t id = e.id;
  entries_.push_back(std::move(e));
  resume(entries_.size() - 1);
  const Entry* child = find(id);
  bool finished = !child || child->finished;
  return {id, finished};
}

RoutineScheduler::Entry* RoutineScheduler::find(uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::find(uint64_t id) const {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (Entry* e = find(handle.id)) finish(*e);
}

void RoutineScheduler::stopAll(const Component* owner) {
  // Null stops nothing; routines without an owner are not matched by it.
  if (!owner) return;
  for (auto& e : entries_)
    if (e.hasOwner && e.owner == owner->id()) finish(e);
}

void RoutineScheduler::stopEverything() {
  for (auto& e : entries_) finish(e);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
  const Entry* e = find(handle.id);
  return e && !e->finished;
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e.finished ? 0 : 1;
  return n;
}

// An inactive owner ends the routine rather than pausing it. The component's own enabled flag is
// not consulted here.
bool RoutineScheduler::ownerAlive(const Entry& e) const {
  if (!e.hasOwner) return true;
  auto* c = static_cast<Component*>(ObjectTable::instance().resolve(e.owner));
  return c && !c->isDestroying() && c->gameObject()->activeInHierarchy();
}

void RoutineScheduler::finish(Entry& e) {
  if (e.finished) return;
  // Marked before the recursion, so an entry reached again returns at once. If A awaits B and B
  // awaits C, stopping A ends all three.
  e.finished = true;
  // Children belong to the routine that awaits them.
  for (auto& other : entries_)
    if (other.parent == e.id && !other.finished) finish(other);
}

void RoutineScheduler::arm(Entry& e) {
  Wait& w = e.handle.promise().wait;
  w.armedFrame = clocks_.frame;
  w.armedStep = clocks_.physicsSteps;
  // A wait of 2 seconds begun at game time 5 is due at 7.
  if (w.kind == Wait::Kind::GameSeconds) w.deadline = clocks_.gameTime + w.seconds;
  if (w.kind == Wait::Kind::RealSeconds) w.deadline = clocks_.realTime + w.seconds;
}

// Runs one entry to its next suspension, then handles the three outcomes: it failed, it completed,
// or it waits again.
void RoutineScheduler::resume(size_t index) {
  Entry& e = entries_[index];
  if (e.finished) return;
  uint64_t id = e.id;
  // Resumes nest when a routine starts another, so the outer id is put back afterwards;
  // startChild() reads it to find the parent.
  uint64_t previous = resuming_;
  resuming_ = id;
  e.running = true;
  // Clears the wait just met, so an awaiter that stores none leaves Kind::None and not the old
  // condition.
  e.handle.promise().wait = Wait();
  Routine::Handle h = e.handle;
  h.resume();
  resuming_ = previous;
  // The deque may have grown while the routine ran; growing at the back keeps references, and
  // nothing is erased during a resume.
  Entry* self = &entries_[index];
  (void)id;
  self->running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::error(std::string("routine failed: ") + ex.what());
    } catch (...) {
      Log::error("routine failed with an unknown exception");
    }
    // A failing child takes its parent with it.
    if (Entry* parent = find(self->parent)) finish(*parent);
    finish(*self);
    return;
  }
  if (h.done()) {
    finish(*self);
    // A parent waiting for this routine goes on in the same pass, not a frame later.
    if (Entry* parent = find(self->parent); parent && !parent->finished && !parent->running) {
      // The parent must be suspended on this very child. Resuming it may complete it too, which
      // carries on up the chain of parents.
      const Wait& w = parent->handle.promise().wait;
      if (w.kind == Wait::Kind::Child && w.child == self->id) resume(indexOf(parent));
    }
    return;
  }
  // A routine that stopped itself while running is already finished and gets no new wait.
  if (!self->finished) arm(*self);
}

size_t RoutineScheduler::indexOf(const Entry* e) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (&entries_[i] == e) return i;
  return entries_.size();
}

bool RoutineScheduler::ready(const Entry& e, Wait::Kind phase) const {
  const Wait& w = e.handle.promise().wait;
  // Suspended at step count 40, it is due once the count reaches 41.
  if (phase == Wait::Kind::FixedStep) return w.kind == Wait::Kind::FixedStep && clocks_.physicsSteps > w.armedStep;
  if (phase == Wait::Kind::EndOfFrame) return w.kind == Wait::Kind::EndOfFrame;
  // Frame phase: nothing suspended in this very frame resumes before the next one.
  if (w.armedFrame >= clocks_.frame) return false;
  switch (w.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::GameSeconds: return clocks_.gameTime >= w.deadline;
    case Wait::Kind::RealSeconds: return clocks_.realTime >= w.deadline;
    case Wait::Kind::Until: return !w.until || w.until();  // a throwing condition is caught in runPass
    case Wait::Kind::Child: {
      const Entry* child = find(w.child);
      // A missing entry counts as finished, since sweep() may have removed the child already.
      return !child || child->finished;
    }
    case Wait::Kind::Load: return !w.load || w.load->isDone();
    case Wait::Kind::None: return true;
    // Physics-step and end-of-frame waits land here during the frame pass and stay suspended.
    default: return false;
  }
}

void RoutineScheduler::runPass(Wait::Kind phase) {
  ++passDepth_;
  // Taken once, so entries appended by resumed routines are not visited in this pass.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.finished || e.running) continue;
    // Checked before ready(), so a condition is not called once its owner is gone.
    if (!ownerAlive(e)) {
      finish(e);
      continue;
    }
    bool due = false;
    try {
      // May call the routine's own condition; an exception from it ends that routine and the pass
      // goes on.
      due = ready(e, phase);
    } catch (const std::exception& ex) {
      Log::error(std::string("routine failed: its wait condition threw: ") + ex.what());
      finish(e);
      continue;
    } catch (...) {
      Log::error("routine failed: its wait condition threw");
      finish(e);
      continue;
    }
    if (due) resume(i);
  }
  --passDepth_;
  sweep();
}

void RoutineScheduler::resumeFrame() { runPass(Wait::Kind::NextFrame); }
void RoutineScheduler::resumeFixedStep() { runPass(Wait::Kind::FixedStep); }
void RoutineScheduler::resumeEndOfFrame() { runPass(Wait::Kind::EndOfFrame); }

void RoutineScheduler::sweep() {
  // Passes walk by index, so nothing may be removed until the outermost one has ended.
  if (passDepth_ > 0) return;
  for (auto& e : entries_)
    if (e.finished && !e.running && e.handle) {
      auto h = e.handle;
      // Cleared before destroy(), which runs the destructors of the coroutine's locals.
      e.handle = {};
      h.destroy();
    }
  while (!entries_.empty() && !entries_.front().handle) entries_.pop_front();
  // Compact the middle when it has become mostly dead.
  size_t dead = 0;
  for (auto& e : entries_) dead += e.handle ? 0 : 1;
  // With 65 dead entries, a deque of 129 is compacted and one of 130 is not. Live entries keep
  // their order.
  if (dead > 64 && dead * 2 > entries_.size()) {
    std::deque<Entry> live;
    for (auto& e : entries_)
      if (e.handle) live.push_back(std::move(e));
    entries_.swap(live);
  }
}

}  // namespace engine

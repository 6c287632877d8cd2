#pragma once
// One running tween and the handle to it. A tween moves one value (a local position, a local
// rotation, a scale, an alpha, any float) from where it is when the tween begins to an end
// value over a duration, along an easing curve. It advances once per frame in the tween phase
// (after LateUpdate), by the scaled frame delta, or by the real delta once SetUpdate(true) made
// it independent of the time scale. The first advance is in the frame after the tween was
// made, so a tween of duration d has covered d seconds of its clock when it completes.
//
// The handle is cheap to copy and safe to keep across frames: once the tween is gone (killed,
// completed and auto-killed, or its target destroyed) the calls on it do nothing.
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/core/EnumValues.h"

namespace engine {

enum class LoopType : int32_t {
  Restart = 0,  // each loop starts again from the start value
  Yoyo = 1,     // every second loop runs backwards
};

namespace detail {

/// The state of one tween; the value plumbing comes from the subclasses made by Tweens.
class TweenState {
 public:
  virtual ~TweenState() = default;

  // Settings.
  ObjectId target;          // the animated object; the tween dies silently with it
  bool hasTarget = false;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool independent = false;  // real time instead of game time
  int loops = 1;             // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;      // leave the system once complete
  std::function<void()> onComplete;

  // Progress.
  uint64_t createdFrame = 0;
  float delayLeft = 0;
  float position = 0;  // seconds into the current loop
  int loop = 0;        // loops finished
  bool begun = false;  // the start value has been read
  bool playing = true;
  bool complete = false;
  bool killed = false;

  /// The target is present and not being destroyed (always true without a target).
  bool targetAlive() const;
  /// Advances by `dt` seconds of the tween's clock; returns true when it completed now.
  bool advance(float dt);
  /// Jumps to the end value (the end of the last loop).
  void finish();
  /// Back to the start value and the beginning of the delay.
  void restart();
  /// After completing: leaves the system unless autoKill is off, then runs onComplete.
  void notifyComplete();

 protected:
  /// Reads the start value from the target.
  virtual void begin() = 0;
  /// Writes the value at eased fraction `e` (0 start, 1 end; may leave [0, 1] when overshooting).
  virtual void apply(float e) = 0;

 private:
  void applyAt(float position, int loop);
};

}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  /// true: advance by real time, ignoring the time scale (runs while the game is paused).
  Tween& SetUpdate(bool independentOfTimeScale);
  /// Waits this long (on the tween's clock) before it begins.
  Tween& SetDelay(float seconds);
  /// Plays `loops` times (-1 forever); OnComplete runs after the last.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// false: stays after completing, so that Restart can play it again.
  Tween& SetAutoKill(bool autoKill);
  /// Runs once when the tween completes (not when it is killed without completing).
  Tween& OnComplete(std::function<void()> action);

  /// Removes the tween; with `complete` it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  /// Puts the target back to the start value and plays again from the beginning of the delay.
  void Restart();

  /// Still in the tween system (not killed, not removed after completing).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds played of the current loop (0 before it began).
  float Elapsed() const;

  bool operator==(const Tween& other) const { return state_ == other.state_; }

 private:
  std::shared_ptr<detail::TweenState> state_;
};

template <>
struct EnumValues<LoopType> : EnumValueList<LoopType::Restart, LoopType::Yoyo> {};

}  // namespace engine

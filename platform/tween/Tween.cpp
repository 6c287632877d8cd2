/*
 * Turns elapsed time into eased fractions and passes them to the subclass's begin and apply. Time
 * is spent on the delay first, then begin reads the start value once, then position and loop move
 * on until finish writes the last value. The handle's calls change the same shared state between
 * frames and do nothing on an empty handle. finish doesn't run onComplete, so its caller follows
 * it with notifyComplete.
 */
#include "platform/tween/Tween.h"

#include <exception>
#include <string>

#include "platform/core/Time.h"
#include "platform/io/Log.h"

namespace engine {
namespace detail {

bool TweenState::targetAlive() const {
  if (!hasTarget) return true;
  Object* o = ObjectTable::instance().resolve(target);
  return o && !o->isDestroying();
}

bool TweenState::advance(float dt) {
  if (complete || killed || !playing) return false;
  // With 0.01 s of delay left and a frame of 0.016 s, delayLeft becomes -0.006 and the tween plays
  // 0.006 s at once.
  if (delayLeft > 0) {
    delayLeft -= dt;
    if (delayLeft > 0) return false;
    dt = -delayLeft;  // the part of the frame after the delay ended already counts
    delayLeft = 0;
  }
  if (!begun) {
    begun = true;
    begin();
  }
  // A zero duration has to leave here, since the loop below would subtract 0 forever.
  if (!(duration > 0)) {
    finish();
    return true;
  }
  position += dt;
  // One long frame can pass several loops: with duration 1 and endless loops, position 3.2 becomes
  // loop 3, position 0.2.
  while (position >= duration) {
    if (loops >= 0 && loop + 1 >= loops) {
      finish();
      return true;
    }
    position -= duration;
    ++loop;
  }
  applyAt(position, loop);
  return false;
}

void TweenState::applyAt(float at, int loopIndex) {
  float t = duration > 0 ? at / duration : 1.0f;
  bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  apply(Evaluate(ease, backwards ? 1 - t : t));
}

void TweenState::finish() {
  if (!begun) {
    begun = true;
    begin();
  }
  // An endless tween ends with the loop it is in. Two Yoyo loops give last = 1, which runs
  // backwards, so the end value is the start value.
  int last = loops > 0 ? loops - 1 : loop;
  bool backwards = loopType == LoopType::Yoyo && last % 2 == 1;
  apply(backwards ? 0.0f : 1.0f);
  position = duration;
  loop = last;
  complete = true;
}

void TweenState::restart() {
  // begun stays set, so the first start value is kept and not read again.
  if (begun) apply(0.0f);
  position = 0;
  loop = 0;
  delayLeft = delay;
  complete = false;
  playing = true;
  createdFrame = Time::frameCount();
}

void TweenState::notifyComplete() {
  // Set before the action runs, so a Restart from inside it does nothing unless autoKill is off.
  if (autoKill) killed = true;
  if (!onComplete) return;
  auto action = onComplete;  // the action may replace or clear the tween's own
  try {
    action();
  } catch (const std::exception& e) {
    Log::error(std::string("tween OnComplete failed: ") + e.what());
  }
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (state_) state_->independent = independentOfTimeScale;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (state_) {
    state_->delay = seconds > 0 ? seconds : 0;
    // Before the start this begins the whole wait anew; afterwards the new delay counts from the
    // next restart.
    if (!state_->begun) state_->delayLeft = state_->delay;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    state_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    state_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (state_) state_->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (state_) state_->onComplete = std::move(action);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || state_->killed) return;
  if (complete && !state_->complete && state_->targetAlive()) {
    state_->finish();
    // Marked first, so a Kill from inside the action returns at once.
    state_->killed = true;
    state_->notifyComplete();
  }
  state_->killed = true;
}

void Tween::Pause() {
  if (state_) state_->playing = false;
}

void Tween::Play() {
  if (state_) state_->playing = true;
}

void Tween::Restart() {
  if (state_ && !state_->killed && state_->targetAlive()) state_->restart();
}

bool Tween::IsActive() const { return state_ && !state_->killed && state_->targetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && state_->playing && !state_->complete; }
bool Tween::IsComplete() const { return state_ && state_->complete; }
float Tween::Elapsed() const { return state_ ? state_->position : 0.0f; }

}  // namespace engine

#pragma once
// A counter that ticks once a second (speed 1) from `startFrom` up to `seconds`, then runs its
// completion action. It can be paused between ticks, sped up, extended and stopped, and writes
// its count as text. Make it with std::make_shared so that its routine keeps it alive.
#include <cstdint>
#include <string>

#include "framework/CoroutineDelay.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/EnumValues.h"

namespace Kestrum {

class TimeCounter : public CoroutineDelay {
 public:
  enum class Format : int32_t { minsecs = 0, milisces = 1, milesecesInverse = 2, secs = 3 };

  std::string resultString;
  engine::RoutineHandle coroutine;
  bool isPlaying = true;
  int incr = 0;
  int speed = 1;
  int startFrom = 0;

  /// Counts from `m_startFrom` to `m_startFrom` + `m_seconds`, in real time when `m_realTime`.
  TimeCounter(std::function<void()> OnComplete, float m_seconds, int m_startFrom, bool m_realTime);

  /// Starts counting on the CoroutineHandler; `isPlay` false holds it after its first tick.
  void Start(bool isPlay = true);
  void Pause() { isPlaying = false; }
  void Play() { isPlaying = true; }
  /// Extends the count.
  void Plus(float plusSeconds) { seconds += plusSeconds; }
  /// Ticks every 1 / speed seconds in whole numbers: once a second at 1, every frame from 2 on.
  /// At 0 or below the counter holds until the speed is positive again.
  void Speed(int m_speed) { speed = m_speed; }
  /// Stops the counting routine; the completion action does not run.
  void Stop();
  /// The count as text (kept in resultString): minsecs "MM : SS" of incr + 1; milisces incr / 1000
  /// as "000"; milesecesInverse "MM : SS" of what is left, seconds - (incr + 1); secs incr as "00".
  std::string Output(Format format);

  engine::Routine Behaviour() override;

 private:
  static engine::Routine Count(std::shared_ptr<CoroutineSequence> keep, TimeCounter* self);
};

}  // namespace Kestrum

template <>
struct engine::EnumValues<Kestrum::TimeCounter::Format> : engine::EnumValueList<Kestrum::TimeCounter::Format::minsecs, Kestrum::TimeCounter::Format::milisces, Kestrum::TimeCounter::Format::milesecesInverse, Kestrum::TimeCounter::Format::secs> {};

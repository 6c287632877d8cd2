/*
 * Counts whole ticks in a routine and formats the count as text. Start hands Behaviour to the
 * CoroutineHandler, and Count re-reads isPlaying, speed and seconds on each pass, so outside
 * changes take effect between ticks without a restart.
 */
#include "framework/TimeCounter.h"

#include <cmath>
#include <cstdlib>

#include "framework/CoroutineHandler.h"

namespace Kestrum {

namespace {
// At least `width` digits, the sign in front: 5 -> "05", -1 -> "-01".
std::string digits(long long value, int width) {
  std::string s = std::to_string(std::llabs(value));
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return value < 0 ? "-" + s : s;
}
}  // namespace

// The end is an absolute count: starting from 3 with 5 seconds gives 8, so Count waits five times.
TimeCounter::TimeCounter(std::function<void()> OnComplete, float m_seconds, int m_startFrom, bool m_realTime)
    : CoroutineDelay(std::move(OnComplete), static_cast<float>(m_startFrom) + m_seconds, m_realTime),
      startFrom(m_startFrom) {}

void TimeCounter::Start(bool isPlay) {
  coroutine = CoroutineHandler::StartStaticCoroutine(Behaviour());
  isPlaying = isPlay;
}

void TimeCounter::Stop() { CoroutineHandler::StopStaticCoroutine(coroutine); }

engine::Routine TimeCounter::Behaviour() { return Count(keepAlive(), this); }

// `keep` holds a share of the counter for the life of the routine, which keeps the raw `self`
// valid across each wait.
engine::Routine TimeCounter::Count(std::shared_ptr<CoroutineSequence> keep, TimeCounter* self) {
  (void)keep;
  self->incr = self->startFrom;
  while (static_cast<float>(self->incr) < self->seconds) {
    // Waiting for a positive speed also keeps the division below from dividing by 0.
    if (!self->isPlaying || self->speed <= 0)
      co_await engine::waitUntil([self] { return self->isPlaying && self->speed > 0; });
    const float wait = static_cast<float>(1 / self->speed);  // whole numbers: 0 from speed 2 on
    if (self->realTime)
      co_await engine::waitSecondsRealtime(wait);
    else
      co_await engine::waitSeconds(wait);
    self->incr += 1;
  }
  if (self->action) self->action();
}

std::string TimeCounter::Output(Format format) {
  std::string text;
  switch (format) {
    case Format::minsecs: {
      // With incr at 64, elapsed is 65 and the text is "01 : 05".
      long long elapsed = static_cast<long long>(incr) + 1;
      text = digits(elapsed / 60, 2) + " : " + digits(elapsed % 60, 2);
      break;
    }
    case Format::milisces: text = digits(incr / 1000, 3); break;
    case Format::milesecesInverse: {
      // With seconds at 90 and incr at 14, 75 remain: "01 : 15".
      float remaining = seconds - static_cast<float>(incr + 1);
      text = digits(static_cast<long long>(remaining / 60), 2) + " : " +
             digits(static_cast<long long>(std::fmod(remaining, 60.0f)), 2);
      break;
    }
    case Format::secs: text = digits(incr, 2); break;
  }
  resultString = text;
  return text;
}

}  // namespace Kestrum

/*
 * Gives UI and scene code a label writer, an angle, a search by name and a countdown.
 * StartRealtimeCountdown checks its component and starts the routine, which gets the elapsed time
 * from Now and passes each clock text through FormatWith into the label. Now reads a replaceable
 * clock shared by the whole process, so setClock has to come before the countdown it should
 * affect.
 */
#include "framework/Helper.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Text.h"

namespace {
// An empty function stands for the system clock. As a function-local static it is built on first
// use, whatever order other statics are built in.
std::function<Helper::TimePoint()>& clockSource() {
  static std::function<Helper::TimePoint()> clock;
  return clock;
}
}  // namespace

void Helper::ShowMessage(engine::Text* messageUi, const std::string& msg, engine::Color textClr, float /*stayDuration*/) {
  if (!messageUi) return;
  messageUi->text = msg;
  messageUi->color = engine::Color::rgba(textClr.r, textClr.g, textClr.b, 0.0f);
}

// Gives the direction from firstVector to secondVector in the x-y plane, from 0 up to but not
// including 360 degrees. From (0,0) to (0,-1) atan2 yields -90, which becomes 270.
float Helper::FindAngleInDgrees(engine::Vector3 secondVector, engine::Vector3 firstVector) {
  float a = std::atan2(secondVector.y - firstVector.y, secondVector.x - firstVector.x) * 57.29578f;
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 rounds to 360 in float; the range ends before it.
  if (a >= 360.0f) a = 0.0f;
  return a;
}

engine::GameObject* Helper::FindChild(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  std::vector<engine::GameObject*> objects;
  parent->collectSubtree(objects, true);
  // When names repeat, the first match in collectSubtree's order wins.
  for (engine::GameObject* o : objects)
    if (o->name() == name) return o;
  return nullptr;
}

engine::GameObject* Helper::FindChild(engine::Transform* parent, const std::string& name) {
  return parent ? FindChild(parent->gameObject(), name) : nullptr;
}

engine::RoutineHandle Helper::StartRealtimeCountdown(engine::Component* instance, TimePoint countdownStartTime,
                                                     float totalCountdownDurationInMinutes, std::string stringToConcat,
                                                     engine::Text* countdownUi, std::function<void()> onCountdownEnd) {
  if (!instance) throw std::invalid_argument("Helper.StartRealtimeCountdown: the component to run on is absent");
  return instance->StartCoroutine(RealtimeCountdown(countdownStartTime, totalCountdownDurationInMinutes,
                                                    std::move(stringToConcat), engine::Ref<engine::Text>(countdownUi),
                                                    std::move(onCountdownEnd)));
}

engine::Routine Helper::RealtimeCountdown(TimePoint countdownStartTime, float totalCountdownDurationInMinutes,
                                          std::string stringToConcat, engine::Ref<engine::Text> countdownUi,
                                          std::function<void()> onCountdownEnd) {
  using Seconds = std::chrono::duration<double>;
  // Only whole minutes count: 0.9 minutes is no countdown at all.
  const double total = static_cast<double>(static_cast<long long>(totalCountdownDurationInMinutes)) * 60.0;
  // The clock is read once, here; after that each pass takes off one second. For 2.7 minutes begun
  // 30 seconds ago, total is 120, remaining 90 and the first text 0:1:29.
  double remaining = total - std::chrono::duration_cast<Seconds>(Now() - countdownStartTime).count();
  engine::Log::info(std::to_string(static_cast<long long>(remaining)) + " total seconds...");
  while (static_cast<long long>(remaining) > 0) {
    remaining -= 1.0;
    long long whole = static_cast<long long>(remaining);
    std::string clock = std::to_string((whole / 3600) % 24) + ":" + std::to_string((whole / 60) % 60) + ":" +
                        std::to_string(whole % 60);
    // The label is looked up again on each pass because it can vanish during a wait; the countdown
    // then goes on without it.
    if (engine::Text* ui = countdownUi.get()) ui->text = FormatWith(stringToConcat, clock);
    co_await engine::waitSecondsRealtime(1.0f);
  }
  // Also reached without a wait when no whole second remained at the start.
  if (onCountdownEnd) onCountdownEnd();
}

// Replaces {0} in format with arg, turns doubled braces into single ones, and throws
// std::invalid_argument for another index or an unpaired brace. An item may carry a width, as in
// {0,8}; what follows a colon is ignored.
std::string Helper::FormatWith(const std::string& format, const std::string& arg) {
  auto bad = [&](const std::string& why) {
    return std::invalid_argument("format \"" + format + "\": " + why);
  };
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      throw bad("a '}' without its '{'");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t close = format.find('}', i);
    if (close == std::string::npos) throw bad("a '{' without its '}'");
    std::string item = format.substr(i + 1, close - i - 1);
    std::string index = item.substr(0, item.find_first_of(",:"));
    while (!index.empty() && index.back() == ' ') index.pop_back();
    if (index != "0") throw bad("only the argument {0} is given");
    std::string value = arg;
    if (size_t comma = item.find(','); comma != std::string::npos) {
      std::string width = item.substr(comma + 1, item.find(':') == std::string::npos ? std::string::npos
                                                                                     : item.find(':') - comma - 1);
      char* end = nullptr;
      long w = std::strtol(width.c_str(), &end, 10);
      if (width.empty() || (end && *end != '\0' && *end != ' ')) throw bad("the width '" + width + "' is no number");
      size_t n = static_cast<size_t>(std::labs(w));
      // A positive width pads on the left, a negative one on the right: {0,8} puts two spaces
      // before 0:1:29 and {0,-8} two after it. Longer values are not cut.
      if (value.size() < n) value = w < 0 ? value + std::string(n - value.size(), ' ') : std::string(n - value.size(), ' ') + value;
    }
    out += value;
    i = close;
  }
  return out;
}

Helper::TimePoint Helper::Now() {
  auto& clock = clockSource();
  return clock ? clock() : std::chrono::system_clock::now();
}

// An empty function brings the system clock back.
void Helper::setClock(std::function<TimePoint()> clock) { clockSource() = std::move(clock); }

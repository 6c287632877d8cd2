#pragma once
// Small static utilities the screens share: a message put into a UI text, the angle between two
// points, a child found by name, and a countdown in real time shown in a UI text.
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/math/Math.h"

namespace engine {
class Component;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class Helper {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// Puts `msg` into `messageUi` in the red, green and blue of `textClr` at alpha 0: the text is
  /// invisible until something in the scene (an animation of it) fades it in. `stayDuration` is
  /// not used. A null text is ignored.
  static void ShowMessage(engine::Text* messageUi, const std::string& msg, engine::Color textClr, float stayDuration);

  /// The direction from `firstVector` to `secondVector` in the x-y plane, in degrees in [0, 360);
  /// z is ignored.
  static float FindAngleInDgrees(engine::Vector3 secondVector, engine::Vector3 firstVector);

  /// The first object named exactly `name` in the hierarchy of `parent` (the parent itself first,
  /// then depth first, inactive objects included), or null.
  static engine::GameObject* FindChild(engine::GameObject* parent, const std::string& name);
  static engine::GameObject* FindChild(engine::Transform* parent, const std::string& name);

  /// Runs RealtimeCountdown as a routine of `instance` (it ends with that component).
  static engine::RoutineHandle StartRealtimeCountdown(engine::Component* instance, TimePoint countdownStartTime,
                                                      float totalCountdownDurationInMinutes,
                                                      std::string stringToConcat, engine::Text* countdownUi,
                                                      std::function<void()> onCountdownEnd);

  /// Counts down what is left of `totalCountdownDurationInMinutes` (whole minutes) since
  /// `countdownStartTime`, one second per real second, showing it in `countdownUi` through the
  /// format `stringToConcat` ("{0}" stands for hours:minutes:seconds, as in 1:5:9); then runs
  /// `onCountdownEnd`. The clock is read once, at the start.
  static engine::Routine RealtimeCountdown(TimePoint countdownStartTime, float totalCountdownDurationInMinutes,
                                           std::string stringToConcat, engine::Ref<engine::Text> countdownUi,
                                           std::function<void()> onCountdownEnd);

  /// A composite format with one argument: "{0}" (with an optional ",width" and ":format",
  /// the format being ignored for text) is replaced by `arg`; "{{" and "}}" are braces. Any
  /// other index or a stray brace throws std::invalid_argument naming the format.
  static std::string FormatWith(const std::string& format, const std::string& arg);

  /// The current local date and time (the system clock unless a test set another).
  static TimePoint Now();
  /// Replaces the clock that Now reads; an empty function restores the system clock.
  static void setClock(std::function<TimePoint()> clock);
};

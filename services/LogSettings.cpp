/*
 * Applies the scene's event log switch, makes sure the log file exists and counts swipes frame by
 * frame. Awake needs nothing from the other steps, but Update compares against the distance that
 * Start computes. The touch fields and the counter carry the gesture from one frame to the next.
 */
#include "services/LogSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Screen.h"
#include "services/Logger.h"

namespace Kestrel_Logger {

ENGINE_REGISTER_COMPONENT(LogSettings)

void LogSettings::reflect(engine::TypeBuilder<LogSettings>& t) { t.field("isActive", &LogSettings::isActive); }

void LogSettings::Awake() {
  // Replaces the singleton's step: no registration, no surviving scene loads.
  Logger::IsActivated = isActive;
  const std::string path = Logger::FilePath();
  if (engine::Files::Exists(path)) return;
  // Append mode creates a missing file without truncating one that has appeared since the test.
  if (std::FILE* f = std::fopen(path.c_str(), "a"))
    std::fclose(f);
  else
    engine::Log::warning("Event log: cannot create " + path + ": " + std::strerror(errno));
}

void LogSettings::Start() {
  // Whole pixels, rounded down.
  _dragDistance = static_cast<float>(engine::Screen::height() * kDragPercentOfHeight / 100);
}

void LogSettings::Update() {
  // With no finger or several down, the positions and counter keep their values.
  if (engine::Input::touchCount() == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 position{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        _fp = position;
        _lp = position;
        break;
      case engine::TouchPhase::Moved:
        _lp = position;
        break;
      case engine::TouchPhase::Ended: {
        _lp = position;
        const float dx = std::fabs(_lp.x - _fp.x);
        const float dy = std::fabs(_lp.y - _fp.y);
        // On a screen 1000 pixels high the limit is 150, and a drag of exactly 150 still counts as
        // a tap.
        if (dx > _dragDistance || dy > _dragDistance) {
          // An exact diagonal, dx equal to dy, is not rightward and resets the count.
          const bool rightward = dx > dy && _lp.x > _fp.x;
          if (rightward)
            _touchCounter = _touchCounter == kSwipeCount ? 0 : _touchCounter + 1;
          else
            _touchCounter = 0;
        } else {
          engine::Log::info("Tap");
        }
        break;
      }
      default:
        break;  // held still or cancelled
    }
  }
  _cheatActivated = _touchCounter == kSwipeCount;
}

}  // namespace Kestrel_Logger

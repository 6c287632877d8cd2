#pragma once
// The event log's scene settings: at creation it switches the event log on or off and makes
// sure "EventLog.txt" exists. Every frame it watches one finger for a hidden gesture: N
// rightward swipes in a row, each longer than a fraction of the screen height, arm a
// diagnostics flag; one more rightward swipe, or any other swipe, disarms it; taps do not
// count. Nothing reads the flag yet.
//
// It derives from the singleton base but replaces its creation step: it neither registers
// itself nor survives scene loads, so it lives and dies with its scene.
#include <cstdint>

#include "framework/Singleton.h"
#include "platform/core/ComponentType.h"
#include "platform/math/Math.h"

namespace Kestrel_Logger {

class LogSettings : public Kestrum::Singleton<LogSettings> {
  ENGINE_COMPONENT(LogSettings, Kestrum::Singleton<LogSettings>)
 public:
  static constexpr int kSwipeCount = 5;          // N: rightward swipes that arm the flag
  static constexpr int kDragPercentOfHeight = 15;  // a swipe travels more than this % of the height

  bool isActive = true;          // scene setting, copied into Logger::IsActivated at creation
  engine::Vector3 _fp{0, 0, 0};  // where the current touch began (z = 0)
  engine::Vector3 _lp{0, 0, 0};  // latest position of the current touch (z = 0)
  float _dragDistance = 0;       // pixels; set at start
  bool _cheatActivated = true;   // overwritten on the first frame
  int32_t _touchCounter = 0;     // rightward swipes in a row

  void Awake() override;
  void Start() override;
  void Update() override;

  static void reflect(engine::TypeBuilder<LogSettings>& t);
};

}  // namespace Kestrel_Logger

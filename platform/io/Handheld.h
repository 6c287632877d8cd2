#pragma once
// The device's vibration motor. Desktop and headless runs have none: a request is counted (so
// tests can see it) and otherwise does nothing.
#include <cstdint>

namespace engine {

class Handheld {
 public:
  /// Asks the device for one short vibration.
  static void Vibrate();
  /// Vibrations asked for since the start of the run (or the last reset).
  static uint64_t vibrationCount();
  static void resetVibrationCount();
};

}  // namespace engine

#pragma once
// Game time of the running engine. Scaled values follow the global time scale (the last write
// wins); unscaled values are real time. Inside FixedUpdate, deltaTime is the fixed step.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled frame delta
  float unscaledDeltaTime = 0;  // real frame delta
  float fixedDeltaTime = 1.0f / 120.0f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long frame is cut to this, so a hitch slows the game
  int maxFixedStepsPerFrame = 8;
  double time = 0;          // scaled time since start
  double unscaledTime = 0;  // real time since start
  double fixedTime = 0;     // scaled time at the last physics step
  uint64_t frameCount = 0;
  uint64_t physicsSteps = 0;
  bool inFixedStep = false;
  double accumulator = 0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  /// Sets the global time scale (clamped at 0 from below).
  static void setTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static uint64_t frameCount();
};

}  // namespace engine

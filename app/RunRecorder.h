#pragma once
// Watches a run of the game and fills its report: frames and physics steps, and for the level
// in play the drive after GO (distance, heading turn, height, climb, air time, stunt rolls,
// nitro uses), the time to the last finish line, the coins and chances, and the outcome. A new
// gameplay scene (a retry) starts the level's measures again and counts an attempt.
#include <chrono>

#include "app/RunReport.h"
#include "autoplay/LevelView.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"

namespace app {

class RunRecorder final : public engine::EngineSystem {
 public:
  RunRecorder();

  RunReport& report() { return report_; }
  /// The report with the wall time and the outcome brought up to date.
  const RunReport& finish();

  void beginFrame(float unscaledDelta) override;
  void afterFixedStep() override;

 private:
  void startLevel();
  void watchLevel();

  RunReport report_;
  autoplay::LevelView view_;
  std::chrono::steady_clock::time_point wallStart_;
  bool inLevel_ = false, go_ = false, finished_ = false, decided_ = false;
  double goTime_ = 0;
  int chancesAtGo_ = 0, coinsAtGo_ = 0;
  float spawnHeight_ = 0;
  bool havePose_ = false;
  engine::Vector3 lastPosition_{0};
  float lastYaw_ = 0;
  bool rolling_ = false, boosting_ = false;
};

}  // namespace app

#pragma once
// Runs a scenario in the running game, one step after the other, after each frame's logic
// (the render phase), so key presses and taps reach the next frame through the input queue as
// a user's would. A step that fails ends the run with a message naming the step; the runner
// asks the engine to quit when the last step is done or one fails.
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "platform/core/EngineSystem.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class ScenarioRunner final : public engine::EngineSystem {
 public:
  ScenarioRunner(engine::Engine& engine, Scenario scenario, std::string name);
  ~ScenarioRunner() override;

  bool finished() const { return next_ >= scenario_.steps.size() && !failed(); }
  bool failed() const { return !failure_.empty(); }
  /// What went wrong, naming the scenario and the step; empty while all went well.
  const std::string& failure() const { return failure_; }
  /// Called when the run ends: a scenario stopped before its last step fails.
  void runEnded();

  void beginFrame(float unscaledDelta) override;
  void render() override;

 private:
  /// Runs the current step for this frame; true when it is done.
  bool runStep(ScenarioStep& step);
  bool holds(const ScenarioStep& step, std::string& seen) const;
  bool tap(const std::string& path, std::string& why);
  void fail(const std::string& message);
  static engine::GameObject* at(const std::string& path);

  engine::Engine& engine_;
  Scenario scenario_;
  std::string name_;
  size_t next_ = 0;
  double inStep_ = 0;
  float frameDelta_ = 0;
  bool started_ = false;  // the step's action has run (Hold: the key is down)
  int tapFrames_ = 0;
  size_t stepLogStart_ = 0;
  std::vector<std::string> lines_;
  int listener_ = -1;
  std::string failure_;
};

}  // namespace app

#pragma once
// The autoplay bot: plays the level in the loaded gameplay scene as a player would, through
// the player's own input (key presses and screen taps queued into the input system, never calls
// into the game): it turns the driver line-up to its driver and taps the select button, walks
// the driver to the car's door with the walking keys (F where the door asks for it), waits for
// GO, then drives the level's route with the driving keys and nitro, backing out when stuck
// and retrying the level from the pause menu when the car is lost (upside down, or no headway
// for a long time). It ends when a result dialog shows, or gives up after a time limit.
//
// It runs after each frame's logic (the render phase), deciding the input of the next frame,
// so it works the same headless, in --fast runs and in a window.
#include <memory>
#include <optional>
#include <string>

#include "autoplay/BotKeys.h"
#include "autoplay/LevelView.h"
#include "autoplay/Pilot.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace autoplay {

struct BotSettings {
  int driver = 1;                  // 1-based driver of the line-up
  double giveUpAfter = 900;        // seconds of play (real frame time) per attempt
  int retries = 2;                 // level restarts from the pause menu before giving up
  float lostAfter = 25;            // seconds with no headway along the route: retry
  float flippedAfter = 3;          // seconds upside down: retry
  bool quitWhenDone = true;        // ask the engine to quit once the run is decided
};

class AutoplayBot final : public engine::EngineSystem {
 public:
  // Board lasts from the door to GO (the boarding and the countdown).
  enum class Phase { WaitLevel, ChooseDriver, Walk, Board, Drive, Finish, Done };

  explicit AutoplayBot(BotSettings settings = {});

  Phase phase() const { return phase_; }
  bool done() const { return phase_ == Phase::Done; }
  bool won() const { return won_; }
  /// Why the bot did not win (empty while playing and after a win).
  const std::string& reason() const { return reason_; }
  const Pilot* pilot() const { return pilot_.get(); }

  void beginFrame(float unscaledDelta) override;
  void render() override;

 private:
  void startAttempt();
  void chooseDriver();
  void walk();
  void drive(float dt);
  void retry(const std::string& why);
  void end(bool won, const std::string& reason);
  /// Taps the shown, interactable button whose click calls `method`; false when there is none.
  bool tapButtonCalling(const std::string& method);
  engine::GameObject* driver() const;

  BotSettings settings_;
  LevelView view_;
  BotKeys keys_;
  std::unique_ptr<Pilot> pilot_;
  Phase phase_ = Phase::WaitLevel;
  double phaseTime_ = 0, attemptTime_ = 0;
  float frameDelta_ = 0;
  int framesInPhase_ = 0;
  int attempts_ = 0;
  float noHeadway_ = 0, bestProgress_ = 0, flipped_ = 0;
  engine::Vector3 walkSpot_{0};
  float walkStill_ = 0, walkAside_ = 0;
  bool won_ = false;
  std::string reason_;
  bool retrying_ = false;
};

}  // namespace autoplay

#pragma once
// A part of the engine with its own place in the frame: physics, audio, tweens, the ad
// network's call-back queue, the window's renderer. Systems run in the order they were added.
namespace engine {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of a frame, before any component runs (input, call-back queues). Real delta.
  virtual void beginFrame(float /*unscaledDelta*/) {}
  /// One physics step of fixed length, after FixedUpdate.
  virtual void fixedStep(float /*dt*/) {}
  /// After each physics step: dispatch the contacts gathered during it.
  virtual void afterFixedStep() {}
  /// After LateUpdate: tweens and other per-frame animation.
  virtual void lateFrame() {}
  /// UI events queued during the frame (clicks) are run here.
  virtual void uiFrame() {}
  /// Drawing and sound, after the frame's logic and flush.
  virtual void render() {}
  virtual void audio() {}
  /// The application was paused or resumed (focus lost or regained).
  virtual void applicationPause(bool /*paused*/) {}
  /// Every scene object of the old scene is about to be freed by a scene load.
  virtual void sceneUnloading() {}
};

}  // namespace engine

#pragma once
// The on-screen driving controls as states: each control is held while at least one holder
// (a finger, the mouse, a UI button) presses it. Presses and releases take effect at the start
// of the next frame, with the same down and up edges keys have, so a press that comes and goes
// between two frames still shows as one frame down and one frame up. The on-screen stick (the
// walking controls) is a value from -1 to 1 on each axis, x right and y forward.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

enum class TouchControl : int32_t {
  SteerLeft = 0,
  SteerRight = 1,
  Accelerate = 2,
  Brake = 3,
  Nitro = 4,
  GetIn = 5,
  Handbrake = 6,
};
inline constexpr int kTouchControlCount = 7;

class TouchControls {
 public:
  /// Holder ids below this are free for callers; the engine's own holders use higher ones.
  static constexpr int kCallerHolders = 1 << 20;

  /// `holder` presses `control` from the next frame on; the same holder pressing twice is one press.
  void press(TouchControl control, int holder = 0);
  /// `holder` lets go of `control` from the next frame on.
  void release(TouchControl control, int holder = 0);
  /// A press that lasts one frame: down in the next frame, up in the frame after.
  void tap(TouchControl control, int holder = 0);
  /// Every holder lets go of every control (focus lost, a new scene).
  void releaseAll();
  /// Sets the on-screen stick from the next frame on; each axis is clamped to [-1, 1].
  void setStick(Vector2 value);

  bool held(TouchControl control) const { return state(control).held; }
  bool pressedThisFrame(TouchControl control) const { return state(control).down; }
  bool releasedThisFrame(TouchControl control) const { return state(control).up; }
  Vector2 stick() const { return stick_; }

  /// Applies what was asked since the last frame. Called by Input at the start of a frame.
  void beginFrame();

 private:
  struct Request {
    TouchControl control;
    int holder;
    bool press;
  };
  struct State {
    std::vector<int> holders;
    bool held = false, down = false, up = false;
  };
  const State& state(TouchControl c) const { return states_[static_cast<size_t>(c)]; }
  void apply(const Request& r);

  std::array<State, kTouchControlCount> states_{};
  std::vector<Request> pending_;
  std::vector<Request> nextFrame_;  // the release halves of taps
  Vector2 stick_{0, 0}, pendingStick_{0, 0};
  bool releaseAll_ = false;
};

template <>
struct EnumValues<TouchControl> : EnumValueList<TouchControl::SteerLeft, TouchControl::SteerRight, TouchControl::Accelerate, TouchControl::Brake, TouchControl::Nitro, TouchControl::GetIn, TouchControl::Handbrake> {};

}  // namespace engine

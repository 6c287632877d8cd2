#pragma once
// The keys the bot holds, pressed and released through the input queue exactly as the
// keyboard's events arrive, so the game cannot tell the bot from a player at the keyboard.
// Actions are pressed on the key the player's bindings give them (the first bound slot), so
// rebound controls do not throw the bot. Only changes are sent: holding a held key again sends
// nothing.
#include <vector>

#include "platform/input/ControlBindings.h"
#include "platform/input/KeyCode.h"

namespace autoplay {

class BotKeys {
 public:
  /// Holds `key` down from the next frame on, or lets it go.
  void set(engine::KeyCode key, bool down);
  /// Holds the key bound to `action`, or lets it go; an action with no key does nothing.
  void set(engine::ControlAction action, bool down);
  /// The key the bindings give `action` (KeyCode::None when it has none).
  static engine::KeyCode keyOf(engine::ControlAction action);
  bool held(engine::KeyCode key) const;
  /// Lets go of every key held.
  void releaseAll();
  /// Forgets the keys without sending releases (the input was reset under us).
  void forget() { held_.clear(); }

 private:
  std::vector<engine::KeyCode> held_;
};

}  // namespace autoplay

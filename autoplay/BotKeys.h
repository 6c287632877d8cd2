#pragma once
// The keys the bot holds, pressed and released through the input queue exactly as the
// keyboard's events arrive, so the game cannot tell the bot from a player at the keyboard.
// Only changes are sent: holding a held key again sends nothing.
#include <vector>

#include "platform/input/KeyCode.h"

namespace autoplay {

class BotKeys {
 public:
  /// Holds `key` down from the next frame on, or lets it go.
  void set(engine::KeyCode key, bool down);
  bool held(engine::KeyCode key) const;
  /// Lets go of every key held.
  void releaseAll();
  /// Forgets the keys without sending releases (the input was reset under us).
  void forget() { held_.clear(); }

 private:
  std::vector<engine::KeyCode> held_;
};

}  // namespace autoplay

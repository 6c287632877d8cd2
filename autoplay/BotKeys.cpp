/*
 * Turns wanted key states into queued input events. held_ lists the keys sent down and not yet let
 * go, and an event goes out only when the wanted state differs from that list.
 */
#include "autoplay/BotKeys.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace autoplay {

void BotKeys::set(engine::KeyCode key, bool down) {
  auto it = std::find(held_.begin(), held_.end(), key);
  if (down == (it != held_.end())) return;
  if (down) {
    held_.push_back(key);
    engine::Input::get().queue(engine::InputEvent::keyDown(key));
  } else {
    held_.erase(it);
    engine::Input::get().queue(engine::InputEvent::keyUp(key));
  }
}

engine::KeyCode BotKeys::keyOf(engine::ControlAction action) {
  const engine::ActionBinding& b = engine::Input::get().controlBindings().of(action);
  // The second slot serves only when the first is empty; with both empty the result is None, which
  // set() ignores.
  return b.keys[0] != engine::KeyCode::None ? b.keys[0] : b.keys[1];
}

void BotKeys::set(engine::ControlAction action, bool down) {
  const engine::KeyCode key = keyOf(action);
  if (key != engine::KeyCode::None) set(key, down);
}

bool BotKeys::held(engine::KeyCode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

void BotKeys::releaseAll() {
  for (engine::KeyCode k : held_) engine::Input::get().queue(engine::InputEvent::keyUp(k));
  held_.clear();
}

}  // namespace autoplay

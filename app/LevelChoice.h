#pragma once
// A level chosen on the command line, played without the menus: the same choices the mode,
// level and vehicle selection screens write into the game state, then the gameplay scene.
#include <string>

#include "state/CurrentMode.h"

namespace engine {
class Engine;
}

namespace app {

struct LevelChoice {
  CurrentMode mode = CurrentMode::CareerMode;
  int level = 1;   // 1-based, as in level selection
  int car = 1;     // 1-based car model, in the order of the gameplay scene's cars
  int paint = 1;   // 1 or 2
  int driver = 1;  // 1-based, in the order of the driver line-up
};

/// "career", "free" or "stunt"; false for anything else.
bool parseModeName(const std::string& text, CurrentMode& out);
/// The command-line name of a mode ("career", "free", "stunt").
std::string modeOptionName(CurrentMode mode);

/// Loads the gameplay scene with `choice` written into the game state as the menus write it,
/// and turns the driver line-up to the chosen driver. Returns an empty string, or an error
/// naming the level, car, paint or driver that the shipped scene does not have (the scene is
/// then loaded but not started).
std::string enterLevel(engine::Engine& engine, const LevelChoice& choice);

}  // namespace app

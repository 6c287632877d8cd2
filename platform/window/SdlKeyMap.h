#pragma once
// SDL's key codes to the game's KeyCode.
#include <SDL.h>

#include "platform/input/KeyCode.h"

namespace engine {

/// KeyCode::None for keys the game has no name for.
KeyCode keyFromSdl(SDL_Keycode key);

}  // namespace engine

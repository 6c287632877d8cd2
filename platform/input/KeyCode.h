#pragma once
// Keyboard keys, numbered as scene data stores them. Escape doubles as the platform's back key
// (the Android back button arrives as Escape). Gamepad buttons can stand in for keys (see
// GamepadBindings), so code that asks for a key also answers to the pad.
#include <cstdint>
#include <string>

namespace engine {

enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
};

/// One past the largest key number; key tables are this long.
inline constexpr int kKeyCodeCount = 512;

/// True for the numbers above that name a key.
bool isKnownKey(KeyCode key);
/// The key's name as written in data ("F", "Escape", "LeftArrow"); "Unknown" for others.
std::string keyName(KeyCode key);
/// The key with this name, or KeyCode::None when there is none.
KeyCode keyFromName(const std::string& name);

}  // namespace engine

/*
 * Converts between key numbers and the names written in data. Letters, digits and function keys
 * are computed from their offset within runs of consecutive enum values, and the remaining keys
 * are looked up in a table. The two directions must stay in step, so that keyFromName gives back
 * the key that keyName wrote.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {

struct NamedKey {
  KeyCode key;
  const char* name;
};

// Keys whose names are not a letter, a digit or a function-key number.
constexpr std::array<NamedKey, 17> kSpecialKeys{{
    {KeyCode::Backspace, "Backspace"},     {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},           {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},             {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"},         {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},   {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightShift, "RightShift"},   {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},       {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::None, "None"},
}};

int code(KeyCode k) { return static_cast<int>(k); }

}  // namespace

bool isKnownKey(KeyCode key) {
  int c = code(key);
  if (c >= code(KeyCode::A) && c <= code(KeyCode::Z)) return true;
  if (c >= code(KeyCode::Alpha0) && c <= code(KeyCode::Alpha9)) return true;
  if (c >= code(KeyCode::F1) && c <= code(KeyCode::F12)) return true;
  // None sits in the table so that it can be written and read by name, but it does not count as a
  // known key.
  for (const NamedKey& k : kSpecialKeys)
    if (k.key == key && key != KeyCode::None) return true;
  return false;
}

std::string keyName(KeyCode key) {
  int c = code(key);
  if (c >= code(KeyCode::A) && c <= code(KeyCode::Z)) return std::string(1, static_cast<char>('A' + (c - code(KeyCode::A))));
  if (c >= code(KeyCode::Alpha0) && c <= code(KeyCode::Alpha9)) return "Alpha" + std::to_string(c - code(KeyCode::Alpha0));
  if (c >= code(KeyCode::F1) && c <= code(KeyCode::F12)) return "F" + std::to_string(c - code(KeyCode::F1) + 1);
  for (const NamedKey& k : kSpecialKeys)
    if (k.key == key) return k.name;
  return "Unknown";
}

KeyCode keyFromName(const std::string& name) {
  // Only a capital matches, so "f" gives None. The function-key branch needs at least two
  // characters, which keeps "F" and "F1" apart.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<KeyCode>(code(KeyCode::A) + (name[0] - 'A'));
  if (name.size() == 6 && name.rfind("Alpha", 0) == 0 && name[5] >= '0' && name[5] <= '9')
    return static_cast<KeyCode>(code(KeyCode::Alpha0) + (name[5] - '0'));
  // No table name of two or three characters starts with F, so a mismatch in here can return None
  // at once. "F12" builds n as 1, then 12; "F13" is out of range.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return KeyCode::None;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(code(KeyCode::F1) + n - 1);
    return KeyCode::None;
  }
  for (const NamedKey& k : kSpecialKeys)
    if (name == k.name) return k.key;
  // "Unknown", which keyName gives for unnamed numbers, also ends here.
  return KeyCode::None;
}

}  // namespace engine

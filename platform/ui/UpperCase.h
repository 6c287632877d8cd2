#pragma once
// A name written as the screens write their words: in capitals (ASCII letters; other bytes,
// such as UTF-8 sequences, are left as they are).
#include <cctype>
#include <string>

namespace engine {

inline std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace engine

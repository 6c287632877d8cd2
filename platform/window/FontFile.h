#pragma once
// A check of a font file before the UI's font baker reads it. The baker trusts the file: one
// that is not a font stops the game on an assertion, and one cut short is read past its end.
// A player or packager can replace the content's font, so it is looked at first.
#include <string>

namespace engine {

class FontFile {
 public:
  /// Empty when the file at `path` is a TrueType or OpenType font whose tables all lie within
  /// the file; otherwise why not, naming the file.
  static std::string problem(const std::string& path);
};

}  // namespace engine

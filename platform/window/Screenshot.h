#pragma once
// Saving what the window shows as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  /// Reads the back buffer of the current GL context (RGB, top row first).
  static std::vector<uint8_t> readBackBuffer(int width, int height);
  /// Writes the back buffer to `path`; false with the reason in `error`.
  static bool save(const std::string& path, int width, int height, std::string& error);
  /// A path in `folder` no file has yet: "stuntcar-<date>-<time>.png", with "-2", "-3", ...
  /// when several shots fall in one second. Creates the folder; "" with the reason in `error`.
  static std::string freePathIn(const std::string& folder, std::string& error);
};

}  // namespace engine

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
  /// Writes RGB pixels (top row first) to `path` as a PNG, whole or not at all: a failed write
  /// (no folder, a full disk) is false with the path and the reason in `error`, and a file
  /// already at `path` stays as it was.
  static bool writePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                       std::string& error);
  /// A path in `folder` no file has yet: "stuntcar-<date>-<time>.png", with "-2", "-3", ...
  /// when several shots fall in one second. Creates the folder; "" with the reason in `error`.
  static std::string freePathIn(const std::string& folder, std::string& error);
};

}  // namespace engine

#pragma once
// A picture from an image file of the content folder (PNG or JPEG), decoded by stb_image to
// 8-bit RGBA with the bottom row first, as GL wants it. A player can replace these files, and a
// small one can claim any size: one wider or taller than kMaxSide is refused before it is
// decoded, so it cannot ask for gigabytes (or for a texture no GL driver takes).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ImageFile {
  static constexpr int kMaxSide = 8192;

  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes, bottom row first

  /// The image in `bytes`, or nothing with the reason in `problem` (not a PNG or JPEG, damaged, or too large).
  static std::optional<ImageFile> decode(const unsigned char* bytes, size_t size, std::string* problem);
  /// The image in the file at `path`; the reason names the file when there is none.
  static std::optional<ImageFile> read(const std::string& path, std::string* problem);
};

}  // namespace engine

/*
 * Checks a font from the outside in: its size, where the font starts, its table directory, the
 * extent of each table, and last stb_truetype's own set-up. Each step reads only bytes that the
 * ones before have shown to exist, so their order matters. The first failure ends the check and
 * becomes the message.
 */
#include "platform/window/FontFile.h"

#include <stb_truetype.h>

#include <cstdint>

#include "platform/io/Files.h"

namespace engine {

namespace {

// Font files store the high byte first: bytes 1 and 2 read as 258. The caller must have checked
// that `at + count` lies within the bytes.
uint32_t bigEndian(const std::string& bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

std::string FontFile::problem(const std::string& path) {
  FileText file = Files::ReadAll(path);
  if (!file.ok()) return file.status.message();
  const std::string& bytes = file.text;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The offset finder reads the first 12 bytes (more for a collection) without a size to check.
  if (bytes.size() < 12) return path + ": not a font (" + std::to_string(bytes.size()) + " bytes)";
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || static_cast<size_t>(offset) + 12 > bytes.size()) return path + ": not a TrueType or OpenType font";
  // The table directory and every table it lists must lie within the file.
  const size_t at = static_cast<size_t>(offset);
  // The header takes 12 bytes and each table's entry 16, so a font of 10 tables needs 172 bytes
  // from its start.
  const uint32_t tables = bigEndian(bytes, at + 4, 2);
  if (at + 12 + 16 * size_t{tables} > bytes.size()) return path + ": cut short in its table directory";
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t entry = at + 12 + 16 * size_t{i};
    // Held in 64 bits, since the sum of two 32-bit values could wrap round and seem to fit.
    const uint64_t start = bigEndian(bytes, entry + 8, 4), length = bigEndian(bytes, entry + 12, 4);
    if (start + length > bytes.size())
      return path + ": table " + std::to_string(i + 1) + " of " + std::to_string(tables) +
             " runs past the end of the file (cut short?)";
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data, offset)) return path + ": a font table it needs is missing or damaged";
  return {};
}

}  // namespace engine

#include "platform/window/ImageFile.h"

#include <stb_image.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/io/Files.h"

namespace engine {

namespace {

// stb's reason for the last failure; some damaged files fail with none.
std::string stbReason(const char* otherwise) {
  const char* reason = stbi_failure_reason();
  return reason && *reason ? reason : otherwise;
}

// Why an image of w x h pixels cannot be used, or "".
std::string sizeProblem(int w, int h) {
  const std::string pixels = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w <= 0 || h <= 0) return pixels + ", an image needs at least one";
  if (w > ImageFile::kMaxSide || h > ImageFile::kMaxSide)
    return pixels + ", larger than " + std::to_string(ImageFile::kMaxSide) + " on a side";
  return "";
}

uint32_t bigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// stb grows its buffer for a PNG's image data to the length each chunk claims before it reads
// the chunk, so a file of a few dozen bytes claiming a 1 GB chunk asks for 2 GB. Walks the
// chunks up to the end marker and names the first that runs past the end of the file.
std::string pngChunkOverrun(const unsigned char* bytes, size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return "";
  size_t at = 8;
  while (size - at >= 8) {  // a chunk's length and type: stb grows its buffer once it has read them
    const uint64_t length = bigEndian32(bytes + at);
    const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
    if (length > size - at - 8) {
      std::string printable;
      for (char c : type) printable += std::isalpha(static_cast<unsigned char>(c)) ? c : '?';
      return "PNG chunk '" + printable + "' at byte " + std::to_string(at) + " claims " + std::to_string(length) +
             " bytes; the file has " + std::to_string(size - at - 8) + " after it";
    }
    if (type == "IEND" || size - at - 8 - length < 4) break;  // the end, or its check sum cut off
    at += 12 + length;
  }
  return "";  // anything else cut short is stb's to refuse
}

}  // namespace

std::optional<ImageFile> ImageFile::decode(const unsigned char* bytes, size_t size, std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<ImageFile> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (size > static_cast<size_t>(INT_MAX)) return fail("larger than 2 GB");
  // Only the formats textures ship in: stb's readers of the rarer formats (PNM, PSD, PIC, ...)
  // crash on some damaged files, and a player can drop any file in the content folder.
  const bool png = size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
  if (!png && !jpeg) return fail("not a PNG or JPEG image");
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels))
    return fail(stbReason("not an image"));
  if (std::string size = sizeProblem(w, h); !size.empty()) return fail(size);
  if (std::string overrun = pngChunkOverrun(bytes, size); !overrun.empty()) return fail(overrun);
  stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
  unsigned char* data = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load(0);  // the setting is global to stb: leave it as found
  if (!data) return fail(stbReason("cannot be decoded"));
  // The decoder's own reading of the header can differ from the first look (a damaged PNM header
  // reads as 0 x 0 both times, and stb then hands back an empty picture as a success).
  if (std::string size = sizeProblem(w, h); !size.empty()) {
    stbi_image_free(data);
    return fail(size);
  }
  ImageFile image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

std::optional<ImageFile> ImageFile::read(const std::string& path, std::string* problem) {
  FileText file = Files::ReadAll(path);
  if (!file.ok()) {
    if (problem) *problem = file.status.message();
    return std::nullopt;
  }
  std::optional<ImageFile> image =
      decode(reinterpret_cast<const unsigned char*>(file.text.data()), file.text.size(), problem);
  if (!image && problem) *problem = path + ": " + *problem;
  return image;
}

}  // namespace engine

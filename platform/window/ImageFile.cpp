#include "platform/window/ImageFile.h"

#include <stb_image.h>

#include <climits>

#include "platform/io/Files.h"

namespace engine {

namespace {

// stb's reason for the last failure; some damaged files fail with none.
std::string stbReason(const char* otherwise) {
  const char* reason = stbi_failure_reason();
  return reason && *reason ? reason : otherwise;
}

}  // namespace

std::optional<ImageFile> ImageFile::decode(const unsigned char* bytes, size_t size, std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<ImageFile> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (size > static_cast<size_t>(INT_MAX)) return fail("larger than 2 GB");
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels))
    return fail(stbReason("not an image"));
  if (w > kMaxSide || h > kMaxSide)
    return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than " + std::to_string(kMaxSide) + " on a side");
  stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
  unsigned char* data = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load(0);  // the setting is global to stb: leave it as found
  if (!data) return fail(stbReason("cannot be decoded"));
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

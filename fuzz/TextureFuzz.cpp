// The texture reader on any file: it never crashes, a file it cannot use comes with a reason, and
// an image it decodes is within the size it allows, with four bytes for each pixel.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/window/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  std::optional<engine::ImageFile> image = engine::ImageFile::decode(data, size, &problem);
  if (!image) {
    fuzz::require(!problem.empty(), "a refused image comes with a reason");
    return 0;
  }
  fuzz::require(image->width > 0 && image->height > 0 && image->width <= engine::ImageFile::kMaxSide &&
                    image->height <= engine::ImageFile::kMaxSide,
                "a decoded image is within the size allowed");
  fuzz::require(image->rgba.size() == size_t(image->width) * size_t(image->height) * 4, "four bytes a pixel");
  return 0;
}

// The sprite reader on any file: it never crashes, a file it cannot use is an error naming the
// file, and a sprite it accepts holds only finite numbers.
#include <cmath>
#include <cstdint>

#include "AssetFileFuzz.h"
#include "platform/ui/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<engine::Sprite> s = fuzz::loadAsset<engine::Sprite>("sprites", data, size);
  if (!s) return 0;
  const engine::Color& c = s->color;
  fuzz::require(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a), "a sprite's colour is finite");
  fuzz::require(std::isfinite(s->cornerRadius), "a sprite's corner radius is finite");
  return 0;
}

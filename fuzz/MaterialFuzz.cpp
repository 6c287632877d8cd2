// The material reader on any file: it never crashes, a file it cannot use is an error naming the
// file, and a material it accepts holds only finite numbers (a colour of infinity draws nothing).
#include <cmath>
#include <cstdint>

#include "AssetFileFuzz.h"
#include "platform/render/Material.h"

namespace {

bool finite(const engine::Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }
bool finite(const engine::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<engine::Material> m = fuzz::loadAsset<engine::Material>("materials", data, size);
  if (!m) return 0;
  fuzz::require(finite(m->color) && finite(m->emission) && finite(m->skyTop) && finite(m->skyHorizon) && finite(m->skyBottom),
                "a material's colours are finite");
  fuzz::require(std::isfinite(m->smoothness), "a material's smoothness is finite");
  fuzz::require(finite(m->GetTextureOffset("_MainTex")) && finite(m->GetTextureScale("_MainTex")),
                "a material's texture offset and scale are finite");
  return 0;
}

#pragma once
// The sky's colour from bottom to top, with the fog's band at the horizon, worked out once on
// the CPU into a small texture: the sky's shader looks it up instead of raising powers on every
// pixel it covers (a software rasteriser pays for each of them). The ramp is indexed by
// 0.5 + 0.5 * sign(y) * sqrt(|y|) of the view direction's height y, which spreads its texels
// where the gradient changes fastest, at the horizon. Alpha is how much of the sun's glow the
// fog leaves (1 without fog).
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

struct SkyColours {
  Vector3 top{0, 0, 0}, horizon{0, 0, 0}, bottom{0, 0, 0};
  bool fog = false;
  Vector3 fogColor{0, 0, 0};
  bool operator==(const SkyColours&) const = default;
};

class SkyRamp {
 public:
  static constexpr int kSize = 256;

  /// The sky's colour (rgb) and the fog's share left to the sun (a) looking at height y (-1..1).
  static Vector4 colourAt(const SkyColours& sky, float y);
  /// Where height y lies on the ramp (0..1).
  static float coordinate(float y);
  /// kSize texels of RGBA, 8 bits each, at the texel centres.
  static std::vector<uint8_t> build(const SkyColours& sky);
};

}  // namespace engine

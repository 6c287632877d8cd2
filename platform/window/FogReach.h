#pragma once
// How far the scene's fog lets a surface be seen. Beyond that distance a surface is drawn in
// the fog's colour alone, the same colour the sky takes in its band at the horizon (SkyRamp.h):
// a piece that lies wholly beyond it and low enough to stand in that band shows nothing, and
// the renderer leaves it out rather than shading it.
#include <limits>

#include "platform/render/RenderSettings.h"

namespace engine {

class FogReach {
 public:
  /// Height over distance (about the sine of the angle above the eye) under which the sky is
  /// the fog's colour to within a few 8-bit steps (at most 3 for the shipped skies): its band
  /// fades in smoothly over 0.12, with 7 % of the sky's own colour at 0.02.
  static constexpr float kLowElevation = 0.02f;
  /// Where the surface shader's soft shoulder starts (RendererShaders.cpp). A fog colour
  /// brighter than that is drawn a little darker on a fogged surface than in the sky's band
  /// (9 steps of red under the dusk sky), so faint far outlines show: then nothing is hidden.
  static constexpr float kShoulderStart = 0.8f;

  /// Metres beyond which the fog leaves less than half a step of 8-bit colour of a surface;
  /// infinity without fog (or with a fog that never closes, density 0).
  static float hiddenBeyond(const RenderSettingsValues& settings);
  /// True when the fog hides a piece whose nearest point is `nearest` metres from the eye and
  /// whose top is `heightAboveEye` metres over it (negative: below the eye): beyond the reach,
  /// low enough to stand in the sky's fog band, and with a fog colour the shoulder leaves as it is.
  static bool hides(const RenderSettingsValues& settings, float nearest, float heightAboveEye);
};

}  // namespace engine

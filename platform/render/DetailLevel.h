#pragma once
// When a model with a far version (MeshRenderer::farModel) is drawn from that version: once its
// bounding sphere covers only a few pixels of the picture's height, where the near model's extra
// segments and emblem cost triangles and shade nothing a player can tell apart.
namespace engine {

class DetailLevel {
 public:
  /// Lines of the picture the size on screen is measured against (the window's 720 at 1280x720;
  /// the culling of sub-pixel pieces measures with the same lines).
  static constexpr float kReferenceLines = 720;
  /// Radius on screen, in those lines, under which the far version is drawn.
  static constexpr float kFarPixels = 4;

  /// The radius on screen, in reference lines, of a sphere of `radius` metres seen from
  /// `distance` metres under a vertical field of view of `fieldOfView` degrees.
  static float pixelRadius(float radius, float distance, float fieldOfView);
  /// True when that sphere is small enough for the far version.
  static bool useFar(float radius, float distance, float fieldOfView) {
    return pixelRadius(radius, distance, fieldOfView) < kFarPixels;
  }
};

}  // namespace engine

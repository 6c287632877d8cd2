#pragma once
// The built-in meshes that scenes name in MeshRenderer.mesh. Pure geometry, no GL: the renderer
// uploads it and the physics layer may build triangle colliders from the same data.
//
// Sizes (before the object's scale), all centred on the origin unless stated:
//   "box"         1 x 1 x 1
//   "plane"       10 x 10 in X/Z, facing +Y, 10 x 10 cells
//   "cylinder"    radius 0.5, height 2 along Y
//   "sphere"      radius 0.5
//   "capsule"     radius 0.5, height 2 along Y (hemispheres included)
//   "wedge"       a ramp in the unit cube: rises along +Z from the bottom front edge
//                 (y -0.5, z -0.5) to the top back edge (y +0.5, z +0.5)
//   "quarterpipe" a concave quarter circle of radius 1 in the unit cube: flat at the front bottom
//                 edge, vertical at the back top edge, solid underneath
//   "loop"        a driving surface bent into one full turn in the Y/Z plane: radius 5 to the
//                 driving surface, 4 wide; the track enters at the bottom heading +Z at x -2.5 and
//                 leaves heading +Z at x +2.5 (it shifts sideways once round, so the ends pass)
//
// Triangles wind counter-clockwise around their outward normal in the usual right-hand sense,
// (b - a) x (c - a) points out of the surface; in the left-handed world that is clockwise on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  /// Smallest box holding every vertex.
  void bounds(Vector3& min, Vector3& max) const;
};

class PrimitiveMesh {
 public:
  /// The names accepted by build(), in a fixed order.
  static const std::vector<std::string>& names();
  static bool exists(const std::string& name);
  /// The mesh with this name; throws std::invalid_argument naming it when unknown.
  static MeshData build(const std::string& name);

  static MeshData box();
  static MeshData plane();
  static MeshData cylinder(int segments = 24);
  static MeshData sphere(int segments = 24, int rings = 12);
  static MeshData capsule(int segments = 24, int rings = 6);
  static MeshData wedge();
  static MeshData quarterPipe(int segments = 16);
  static MeshData loop(int segments = 64);
};

}  // namespace engine

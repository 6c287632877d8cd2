/*
 * Generates the built-in meshes as vertex and index lists, either by name or through a function
 * per shape. Each generator creates a mesh, wraps it in a small builder and adds vertices, then
 * joins their indices into triangles. The builder picks the winding by comparing each triangle
 * with an outward direction, so generators need correct normals more than a careful corner order.
 * Round shapes are made of rings stitched together, while hard edges come from adding the same
 * position again with another normal.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Appends to a mesh it only refers to, so the mesh must outlive it. Vertices have to be added
// before the triangles that use them, because the winding test reads their positions and normals.
class Builder {
 public:
  explicit Builder(MeshData& mesh) : mesh_(mesh) {}

  // Returns the new vertex's index for use in triangles. Equal vertices are not merged, which lets
  // two faces meet at a position with different normals.
  uint32_t vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.vertices.push_back(MeshVertex{p, n, uv});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }

  // Adds a triangle wound so that it faces along `outward`, whatever order the corners come in;
  // this keeps every generator below free of winding bookkeeping.
  void triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const Vector3& pa = mesh_.vertices[a].position;
    const Vector3& pb = mesh_.vertices[b].position;
    const Vector3& pc = mesh_.vertices[c].position;
    Vector3 n = glm::cross(pb - pa, pc - pa);
    // The limit is on the squared length, so it drops cross products shorter than 1e-7. An exact
    // zero test would not do: the sine of a float pi is not quite 0, and the bottom pole's
    // vertices differ by a tiny amount.
    if (glm::dot(n, n) < 1e-14f) return;  // collapsed corner (sphere poles): nothing to draw
    // Swapping two corners reverses the triangle's normal without moving it.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    // The summed vertex normals stand in for the outward direction, so they must lie on the side
    // the triangle should face. Only the sign of the comparison matters, so the sum needs no
    // normalising.
    Vector3 outward = mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
    triangle(a, b, c, outward);
  }
  // Corners in order round the quad.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Split along the diagonal from a to c. Each half checks its own winding and may collapse on
    // its own, which is how a quad at a pole becomes a single triangle.
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A flat quad with one normal; corners in order round it.
  void flatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal) {
    uint32_t ia = vertex(a, normal, {0, 0});
    uint32_t ib = vertex(b, normal, {1, 0});
    uint32_t ic = vertex(c, normal, {1, 1});
    uint32_t id = vertex(d, normal, {0, 1});
    quad(ia, ib, ic, id);
  }

 private:
  MeshData& mesh_;
};

// A ring of `segments` + 1 vertices at height y (the seam vertex is doubled for the UVs).
void sideRing(Builder& b, std::vector<uint32_t>& ring, float radius, float y, float normalY, float v, int segments) {
  // The caller's list is refilled with this ring's indices, ready for stitching.
  ring.clear();
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    // Angle 0 points along +Z and grows towards +X. The other round shapes here start the same
    // way, so their vertices line up with this ring's when the segment counts match.
    Vector3 dir(std::sin(a), 0, std::cos(a));
    // normalY tilts the normal up or down for sloping sides; 0 leaves it horizontal, as on a
    // straight wall.
    Vector3 n = Normalized(Vector3(dir.x, normalY, dir.z));
    ring.push_back(b.vertex(Vector3(dir.x * radius, y, dir.z * radius), n,
                            {static_cast<float>(i) / static_cast<float>(segments), v}));
  }
}

void stitch(Builder& b, const std::vector<uint32_t>& lower, const std::vector<uint32_t>& upper) {
  // Both rings need the same number of vertices. There is no wrap from last to first, because the
  // doubled seam vertex already closes the ring: 25 vertices give 24 quads.
  for (size_t i = 0; i + 1 < lower.size(); ++i) b.quad(lower[i], lower[i + 1], upper[i + 1], upper[i]);
}

void disc(Builder& b, float radius, float y, float facing, int segments) {
  Vector3 n(0, facing, 0);
  // The disc has its own centre and rim vertices, so its flat normal does not blend with the side
  // wall's and the edge stays sharp.
  uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t prev = 0;
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float s = std::sin(a), c = std::cos(a);
    uint32_t v = b.vertex({s * radius, y, c * radius}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    // The first rim vertex has no predecessor, so triangles start with the second; `prev` holds no
    // real index before that.
    if (i > 0) b.triangle(centre, prev, v);
    prev = v;
  }
}

// Latitude rings of a sphere between two polar angles, centred at `centreY`.
void sphereBand(Builder& b, float radius, float centreY, float fromPolar, float toPolar, int rings, int segments,
                float vFrom, float vTo) {
  std::vector<uint32_t> lower, upper;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float polar = fromPolar + (toPolar - fromPolar) * t;  // 0 at the top pole
    float y = std::cos(polar), ringRadius = std::sin(polar);
    upper.clear();
    for (int i = 0; i <= segments; ++i) {
      float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
      // Sine and cosine of the same polar angle make this a unit vector, so it serves as the
      // normal and, scaled by the radius, as the position.
      Vector3 n(std::sin(a) * ringRadius, y, std::cos(a) * ringRadius);
      upper.push_back(b.vertex(Vector3(n.x * radius, centreY + n.y * radius, n.z * radius), n,
                               {static_cast<float>(i) / static_cast<float>(segments), vFrom + (vTo - vFrom) * t}));
    }
    if (r > 0) stitch(b, lower, upper);  // at the poles one half of each quad collapses
    // This ring becomes the previous one for the next step. Going down from the top, `lower` is
    // really the ring above, which is harmless since the winding follows the normals.
    lower = upper;
  }
}

}  // namespace

void MeshData::bounds(Vector3& min, Vector3& max) const {
  float inf = std::numeric_limits<float>::infinity();
  // Starting from inverted infinities lets the first vertex set both corners. A mesh without
  // vertices keeps min at +infinity and max at -infinity, so callers must expect an inverted box.
  min = Vector3(inf);
  max = Vector3(-inf);
  for (const MeshVertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

const std::vector<std::string>& PrimitiveMesh::names() {
  static const std::vector<std::string> list{"box",   "plane",       "cylinder", "sphere",
                                             "capsule", "wedge", "quarterpipe", "loop"};
  return list;
}

bool PrimitiveMesh::exists(const std::string& name) {
  // Checks the list rather than build(), so a new shape has to be added to both, and to the error
  // text in build(), for them to agree.
  for (const std::string& n : names())
    if (n == name) return true;
  return false;
}

MeshData PrimitiveMesh::build(const std::string& name) {
  // Shapes built by name use the default segment and ring counts; other counts need a direct call.
  if (name == "box") return box();
  if (name == "plane") return plane();
  if (name == "cylinder") return cylinder();
  if (name == "sphere") return sphere();
  if (name == "capsule") return capsule();
  if (name == "wedge") return wedge();
  if (name == "quarterpipe") return quarterPipe();
  if (name == "loop") return loop();
  throw std::invalid_argument("unknown mesh \"" + name +
                              "\" (built-in meshes: box, plane, cylinder, sphere, capsule, wedge, quarterpipe, loop)");
}

MeshData PrimitiveMesh::box() {
  MeshData m;
  Builder b(m);
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n(0), u(0), v(0);
      n[axis] = s;
      // The other two axes span the face. For axis 0 and s = 1, n is (1, 0, 0), u is (0, 0.5, 0)
      // and v is (0, 0, 0.5), so the corners run from (0.5, -0.5, -0.5) to (0.5, 0.5, 0.5).
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vector3 c = n * h;
      // The corner order is the same for both signs of s; the normal passed in settles the
      // winding. Four vertices per face, 24 in all, keep the edges hard.
      b.flatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return m;
}

MeshData PrimitiveMesh::plane() {
  MeshData m;
  Builder b(m);
  // 10 cells need 11 vertices each way, 121 in all, shared between neighbouring cells.
  const int cells = 10;
  const float size = 10.0f;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
      b.vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vec3::up, {u, v});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Rows are 11 vertices apart: the cell at z = 2, x = 3 starts at 25, and its quad is 25, 26,
      // 37, 36.
      uint32_t i = static_cast<uint32_t>(z * (cells + 1) + x);
      b.quad(i, i + 1, i + cells + 2, i + cells + 1);
    }
  return m;
}

MeshData PrimitiveMesh::cylinder(int segments) {
  MeshData m;
  Builder b(m);
  std::vector<uint32_t> bottom, top;
  sideRing(b, bottom, 0.5f, -1.0f, 0, 0, segments);
  sideRing(b, top, 0.5f, 1.0f, 0, 1, segments);
  stitch(b, bottom, top);
  // The caps repeat the rim positions with vertical normals instead of reusing the side rings,
  // whose normals are horizontal.
  disc(b, 0.5f, 1.0f, 1.0f, segments);
  disc(b, 0.5f, -1.0f, -1.0f, segments);
  return m;
}

MeshData PrimitiveMesh::sphere(int segments, int rings) {
  MeshData m;
  Builder b(m);
  // A full band from the top pole to the bottom one, with v falling from 1 to 0.
  sphereBand(b, 0.5f, 0, 0, Mathf::PI, rings, segments, 1, 0);
  return m;
}

MeshData PrimitiveMesh::capsule(int segments, int rings) {
  MeshData m;
  Builder b(m);
  // Each hemisphere gets `rings` steps of its own. Its centre is at height 0.5 and its radius is
  // 0.5, so the top reaches 1. The texture's v is shared out as a quarter per hemisphere and a
  // half for the straight side.
  sphereBand(b, 0.5f, 0.5f, 0, Mathf::PI / 2, rings, segments, 1, 0.75f);
  std::vector<uint32_t> lower, upper;
  // The side rings repeat the hemispheres' edge positions. Normals and v agree there, so shading
  // and texture run on across the join.
  sideRing(b, lower, 0.5f, -0.5f, 0, 0.25f, segments);
  sideRing(b, upper, 0.5f, 0.5f, 0, 0.75f, segments);
  stitch(b, lower, upper);
  sphereBand(b, 0.5f, -0.5f, Mathf::PI / 2, Mathf::PI, rings, segments, 0.25f, 0);
  return m;
}

MeshData PrimitiveMesh::wedge() {
  MeshData m;
  Builder b(m);
  const float h = 0.5f;
  // Bottom and vertical back.
  b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, Vec3::down);
  b.flatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vec3::forward);
  // The slope, rising towards +Z.
  Vector3 slope = Normalized(Vector3(0, 1, -1));
  // The slope climbs 1 over a run of 1, so its normal leans equally up and towards -Z.
  b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
  // Triangular sides.
  for (float s : {-1.0f, 1.0f}) {
    Vector3 n(s, 0, 0);
    uint32_t a = b.vertex({s * h, -h, -h}, n, {0, 0});
    uint32_t c = b.vertex({s * h, -h, h}, n, {1, 0});
    uint32_t d = b.vertex({s * h, h, h}, n, {1, 1});
    // The same corner order serves both sides; passing n turns the triangle to face outward on
    // each.
    b.triangle(a, c, d, n);
  }
  return m;
}

MeshData PrimitiveMesh::quarterPipe(int segments) {
  MeshData m;
  Builder b(m);
  const float h = 0.5f;
  // Arc of radius 1 about the front top edge (y +0.5, z -0.5).
  auto arc = [&](int i, float& y, float& z, Vector3& n) {
    float t = (Mathf::PI / 2) * static_cast<float>(i) / static_cast<float>(segments);
    // At t = 0 the point is y -0.5, z -0.5 with its normal straight up; at a quarter turn it is y
    // 0.5, z 0.5 with its normal along -Z. Halfway it is y -0.207, z 0.207.
    z = -h + std::sin(t);
    y = h - std::cos(t);
    n = Vector3(0, std::cos(t), -std::sin(t));  // towards the arc's centre
  };
  std::vector<uint32_t> left, right;
  for (int i = 0; i <= segments; ++i) {
    float y, z;
    Vector3 n;
    arc(i, y, z, n);
    float v = static_cast<float>(i) / static_cast<float>(segments);
    left.push_back(b.vertex({-h, y, z}, n, {0, v}));
    right.push_back(b.vertex({h, y, z}, n, {1, v}));
  }
  for (int i = 0; i < segments; ++i) b.quad(left[i], right[i], right[i + 1], left[i + 1]);
  b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, Vec3::down);
  b.flatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vec3::forward);
  for (float s : {-1.0f, 1.0f}) {
    Vector3 n(s, 0, 0);
    // Each side is a fan from the bottom back corner, which has a clear line to every point of the
    // arc, so the triangles fill the solid part without crossing the hollow.
    uint32_t corner = b.vertex({s * h, -h, h}, n, {1, 0});
    uint32_t prev = 0;
    for (int i = 0; i <= segments; ++i) {
      float y, z;
      Vector3 unused;
      arc(i, y, z, unused);
      // The arc is walked again because the sides need their own normals. The texture is laid flat
      // on the side, with z and y moved from -0.5..0.5 to 0..1.
      uint32_t v = b.vertex({s * h, y, z}, n, {z + h, y + h});
      if (i > 0) b.triangle(corner, prev, v, n);
      prev = v;
    }
  }
  return m;
}

MeshData PrimitiveMesh::loop(int segments) {
  MeshData m;
  Builder b(m);
  const float radius = 5.0f, width = 4.0f, shift = 5.0f, thickness = 0.25f;
  // Centre line at angle t: the bottom is at the origin, the circle's centre at (., radius, 0).
  auto centre = [&](float t) { return Vector3(-shift / 2 + shift * t / kTau, radius - radius * std::cos(t), radius * std::sin(t)); };
  std::vector<uint32_t> innerL, innerR, outerL, outerR, sideLi, sideLo, sideRi, sideRo;
  for (int i = 0; i <= segments; ++i) {
    // The centre line starts at (-2.5, 0, 0), passes (0, 10, 0) at half a turn and ends at (2.5,
    // 0, 0), so the last station does not meet the first and no indices wrap.
    float t = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 c = centre(t);
    Vector3 in(0, std::cos(t), -std::sin(t));  // towards the loop's centre: the driving side
    Vector3 across(1, 0, 0);
    // Arc length over width: a full turn is about 31.4 long, or roughly 7.85 repeats. The small
    // sideways shift is not counted.
    float v = radius * t / width;  // texture repeats every track width along the loop
    Vector3 li = c - across * (width / 2), ri = c + across * (width / 2);
    // The thickness goes away from the loop's centre, so the driving surface keeps its radius of 5
    // and the underside reaches y -0.25 at the bottom.
    Vector3 lo = li - in * thickness, ro = ri - in * thickness;
    innerL.push_back(b.vertex(li, in, {0, v}));
    innerR.push_back(b.vertex(ri, in, {1, v}));
    outerL.push_back(b.vertex(lo, -in, {0, v}));
    outerR.push_back(b.vertex(ro, -in, {1, v}));
    // The edge strips repeat the four corners with sideways normals, making eight vertices per
    // station and keeping the edges sharp.
    sideLi.push_back(b.vertex(li, -across, {0, v}));
    sideLo.push_back(b.vertex(lo, -across, {0.1f, v}));
    sideRi.push_back(b.vertex(ri, across, {0, v}));
    sideRo.push_back(b.vertex(ro, across, {0.1f, v}));
  }
  for (int i = 0; i < segments; ++i) {
    // Each step joins two neighbouring stations with four quads: driving surface, outside and both
    // edges. With 64 segments that makes 520 vertices and 512 triangles.
    b.quad(innerL[i], innerR[i], innerR[i + 1], innerL[i + 1]);
    b.quad(outerL[i], outerR[i], outerR[i + 1], outerL[i + 1]);
    b.quad(sideLi[i], sideLo[i], sideLo[i + 1], sideLi[i + 1]);
    b.quad(sideRi[i], sideRo[i], sideRo[i + 1], sideRi[i + 1]);
  }
  return m;
}

}  // namespace engine

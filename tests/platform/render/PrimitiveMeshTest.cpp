/*
 * Checks the geometry of the built-in meshes by measuring their triangles and vertices rather than
 * comparing stored data. Volume and normals test the winding, bounds test the size and placement,
 * and the loop gets its own test because its driving surface faces inwards. Meshes are built by
 * name through PrimitiveMesh::build, apart from the loop, and an unknown name has to throw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/PrimitiveMesh.h"

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every triangle winds round an
// outward normal, and equal to the solid's volume when the surface is closed.
double signedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
            c = m.vertices[m.indices[i + 2]].position;
    // Each triangle spans a tetrahedron with the origin, counted negative when it faces the
    // origin. For a unit box centred there, each face adds 1/6 and the six make 1.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

TEST(PrimitiveMesh, ClosedMeshesWindOutwardsAndHaveTheirVolume) {
  const double pi = 3.14159265358979;
  struct Case {
    const char* name;
    double volume;
    double tolerance;  // the curved ones are polygons
  };
  // The curved solids have radius 0.5, hence 0.25 and 0.125 for its square and cube. The capsule
  // is a cylinder of length 1 plus one whole sphere; the quarterpipe is the unit cube less a
  // quarter cylinder of radius 1.
  const Case cases[] = {
      {"box", 1.0, 1e-6},
      {"sphere", 4.0 / 3.0 * pi * 0.125, 0.02},
      {"cylinder", pi * 0.25 * 2, 0.02},
      {"capsule", pi * 0.25 * 1 + 4.0 / 3.0 * pi * 0.125, 0.03},
      {"wedge", 0.5, 1e-6},
      {"quarterpipe", 1.0 - pi / 4, 0.01},
  };
  for (const Case& c : cases) {
    MeshData m = PrimitiveMesh::build(c.name);
    ASSERT_FALSE(m.indices.empty()) << c.name;
    EXPECT_NEAR(signedVolume(m), c.volume, c.tolerance) << c.name;
  }
}

TEST(PrimitiveMesh, VertexNormalsAgreeWithTheWindingOfEveryTriangle) {
  for (const std::string& name : PrimitiveMesh::names()) {
    MeshData m = PrimitiveMesh::build(name);
    int against = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
      Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
      // Only the sign matters, so nothing is normalised. A triangle without area gives 0 and
      // counts as a failure too.
      if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++against;
    }
    EXPECT_EQ(against, 0) << name;
  }
}

TEST(PrimitiveMesh, RampsFitTheUnitCubeAndRiseTowardsPlusZ) {
  for (const char* name : {"box", "wedge", "quarterpipe"}) {
    Vector3 lo, hi;
    PrimitiveMesh::build(name).bounds(lo, hi);
    EXPECT_TRUE(Approximately(lo, Vector3(-0.5f), 1e-5f)) << name;
    EXPECT_TRUE(Approximately(hi, Vector3(0.5f), 1e-5f)) << name;
  }
  // The wedge's top edge is at the back: every vertex with y = 0.5 has z = 0.5.
  for (const char* name : {"wedge", "quarterpipe"}) {
    for (const MeshVertex& v : PrimitiveMesh::build(name).vertices) {
      if (v.position.y > 0.499f) {
        EXPECT_NEAR(v.position.z, 0.5f, 1e-5f) << name;
      }
    }
  }
}

TEST(PrimitiveMesh, LoopDrivingSurfaceFacesItsCentreAndItsEndsPassSideBySide) {
  MeshData m = PrimitiveMesh::loop();
  Vector3 centre(0, 5, 0);
  int inward = 0, total = 0;
  for (const MeshVertex& v : m.vertices) {
    // Dropping x measures the distance from the loop's axis, because the track drifts sideways as
    // it goes round.
    Vector3 radial = Vector3(0, v.position.y, v.position.z) - centre;
    if (std::abs(glm::length(radial) - 5.0f) > 1e-3f || std::abs(v.normal.x) > 0.5f) continue;  // driving surface only
    ++total;
    if (glm::dot(v.normal, radial) < 0) ++inward;
  }
  // Without this, a filter that rejected every vertex would let the next check pass as 0 == 0.
  EXPECT_GT(total, 0);
  EXPECT_EQ(inward, total);
  Vector3 lo, hi;
  m.bounds(lo, hi);
  EXPECT_NEAR(hi.x - lo.x, 9.0f, 1e-4f) << "4 m wide, shifted 5 m sideways once round";
}

TEST(PrimitiveMesh, UnknownNameIsAnErrorThatNamesIt) {
  // A try block instead of EXPECT_THROW, because the message is inspected as well: it must contain
  // the name in quotes.
  try {
    PrimitiveMesh::build("ramp");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"ramp\""), std::string::npos) << e.what();
  }
}

}  // namespace

/*
 * Turns a mesh, either set from code or built in and found by name, into a Bullet collision shape.
 * createShape validates first, bakes the object's scale into the points, then builds either a
 * convex hull or a triangle mesh with a bounding volume tree. Bad setups end in an exception
 * carrying the field's error text.
 */
#include "platform/physics/MeshCollider.h"

#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/SetupError.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  t.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

std::string MeshCollider::validate() const {
  // A mesh set from code needs no name; createShape still rejects it if it has no triangles.
  if (custom_) return {};
  if (mesh.empty()) return fieldError(*this, "mesh", "no mesh named");
  if (!PrimitiveMesh::exists(mesh)) return fieldError(*this, "mesh", "unknown mesh '" + mesh + "'");
  return {};
}

std::unique_ptr<ColliderShape> MeshCollider::createShape(const Vector3& scale) const {
  if (std::string problem = validate(); !problem.empty()) throw std::runtime_error(problem);
  MeshData data = custom_ ? *custom_ : PrimitiveMesh::build(mesh);
  if (data.vertices.empty() || data.indices.size() < 3)
    throw std::runtime_error(fieldError(*this, "mesh", "the mesh has no triangles"));

  auto out = std::make_unique<ColliderShape>();
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update for each point; recalcLocalAabb does it once after the
    // loop.
    for (const MeshVertex& v : data.vertices) hull->addPoint(bullet::toBt(v.position * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->initializePolyhedralFeatures();
    out->shape = std::move(hull);
    return out;
  }

  out->concave = true;
  out->vertices.reserve(data.vertices.size() * 3);
  for (const MeshVertex& v : data.vertices) {
    Vector3 p = v.position * scale;
    out->vertices.insert(out->vertices.end(), {p.x, p.y, p.z});
  }
  // Drops a trailing incomplete triangle: 8 indices keep 6, since 8 % 3 = 2.
  out->indices.assign(data.indices.begin(), data.indices.end() - data.indices.size() % 3);
  // Bullet keeps pointers into these arrays instead of copying them, so they must be filled before
  // this and neither resized nor freed while the shape lives.
  out->triangles = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out->indices.size() / 3), out->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(data.vertices.size()), out->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  out->shape = std::make_unique<btBvhTriangleMeshShape>(out->triangles.get(), true);
  return out;
}

}  // namespace engine

#pragma once
// A collider made from a mesh: one of the built-in meshes by name ("wedge" for ramps,
// "quarterpipe", "loop", "box", "plane"...), scaled by the object, or a mesh set from code.
// `convex` wraps the points in their convex hull, which may move with a dynamic body; otherwise
// the triangles themselves collide, which only static or kinematic geometry may use.
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {

class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider, Collider)
 public:
  std::string mesh;  // built-in mesh name; ignored once setMesh was called
  bool convex = false;

  static void reflect(TypeBuilder<MeshCollider>& t);
  std::string validate() const override;
  /// Uses this mesh instead of a named one (takes effect when the collider is next enabled).
  void setMesh(MeshData data) { custom_ = std::move(data); }
  std::unique_ptr<ColliderShape> createShape(const Vector3& scale) const override;

 private:
  std::optional<MeshData> custom_;
};

}  // namespace engine

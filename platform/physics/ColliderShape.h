#pragma once
// A collider's Bullet shape together with the data it points into (triangle meshes keep their
// vertex and index arrays here, since Bullet does not copy them).
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  bool concave = false;  // a triangle mesh: static or kinematic only
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;

  explicit ColliderShape(std::unique_ptr<btCollisionShape> s = nullptr) : shape(std::move(s)) {}
};

}  // namespace engine

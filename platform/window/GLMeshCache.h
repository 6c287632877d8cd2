#pragma once
// The built-in meshes on the GPU, uploaded on first use, with a bounding sphere for culling.
#include <map>
#include <string>

#include "platform/math/Math.h"

namespace engine {

struct GLMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  Vector3 centre{0, 0, 0};  // bounding sphere in mesh space
  float radius = 0;
};

class GLMeshCache {
 public:
  GLMeshCache() = default;
  ~GLMeshCache();
  GLMeshCache(const GLMeshCache&) = delete;
  GLMeshCache& operator=(const GLMeshCache&) = delete;

  /// The mesh of that name; an unknown name gives the box (the renderer warns at load).
  const GLMesh& get(const std::string& name);

 private:
  std::map<std::string, GLMesh> meshes_;
};

}  // namespace engine

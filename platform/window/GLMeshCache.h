#pragma once
// The built-in meshes on the GPU, uploaded on first use, with a bounding sphere for culling.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

struct MeshData;
struct PartedMesh;

struct GLMesh {
  struct Run {
    int firstIndex = 0, indexCount = 0;
  };
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  std::vector<Run> runs;  // a model's material runs; a built-in mesh has one
  Vector3 centre{0, 0, 0};  // bounding sphere in mesh space
  float radius = 0;
  Vector3 lo{0, 0, 0}, hi{0, 0, 0};  // bounding box in mesh space
  uint64_t revision = 0;  // of the PartedMesh uploaded (a skinned mesh is posed anew each frame)
};

class GLMeshCache {
 public:
  GLMeshCache() = default;
  ~GLMeshCache();
  GLMeshCache(const GLMeshCache&) = delete;
  GLMeshCache& operator=(const GLMeshCache&) = delete;

  /// The mesh of that name; an unknown name gives the box (the renderer warns at load).
  const GLMesh& get(const std::string& name);
  /// A model's baked geometry, uploaded once and kept while the cache lives; a mesh whose
  /// revision has moved on (posed again) has its vertices uploaded again.
  const GLMesh& get(const std::shared_ptr<const PartedMesh>& mesh);
  /// The model's geometry as last uploaded, or null when it never was (uploads nothing).
  const GLMesh* find(const std::shared_ptr<const PartedMesh>& mesh) const;
  /// Frees the meshes nobody else holds any more (merged static batches made again).
  void collect();

 private:
  static GLMesh upload(const MeshData& data);
  static void bound(const MeshData& data, GLMesh& m);
  static void release(GLMesh& m);

  std::map<std::string, GLMesh> meshes_;
  std::map<const PartedMesh*, std::pair<std::shared_ptr<const PartedMesh>, GLMesh>> models_;
};

}  // namespace engine

/*
 * Turns mesh data into GL buffers and keeps them for reuse: built-in meshes by name, models by the
 * address of their shared geometry. Both lookups upload on a miss, and a model found with another
 * revision has its vertices refilled in place. Map entries do not move, so a returned reference
 * holds until its entry is erased, which for models happens in collect(). Uploading and freeing,
 * the destructor's included, need the GL context current.
 */
#include "platform/window/GLMeshCache.h"

#include <cstddef>

#include "platform/render/Model.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/window/GLHeaders.h"

namespace engine {

// Leaves the old ids in `m`, so the entry must be dropped afterwards and not drawn again.
void GLMeshCache::release(GLMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
}

GLMeshCache::~GLMeshCache() {
  for (auto& [name, m] : meshes_) release(m);
  for (auto& [key, entry] : models_) release(entry.second);
}

const GLMesh& GLMeshCache::get(const std::string& requested) {
  // The name is settled before the lookup, so all unknown names share the fallback's single entry
  // instead of uploading a copy each.
  const std::string& name = PrimitiveMesh::exists(requested) ? requested : PrimitiveMesh::names().front();
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  GLMesh m = upload(PrimitiveMesh::build(name));
  m.runs.push_back({0, m.indexCount});
  return meshes_.emplace(name, m).first->second;
}

const GLMesh& GLMeshCache::get(const std::shared_ptr<const PartedMesh>& mesh) {
  auto it = models_.find(mesh.get());
  if (it != models_.end()) {
    GLMesh& m = it->second.second;
    if (m.revision != mesh->revision && mesh->data.vertices.size() * sizeof(MeshVertex) > 0) {
      // Same triangles, moved vertices: refill the vertex buffer, and the bounds culling uses.
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      // The buffer keeps its id, so the vertex array set up in upload() still points at it; the
      // indices and runs are not touched.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->data.vertices.size() * sizeof(MeshVertex)),
                   mesh->data.vertices.data(), GL_DYNAMIC_DRAW);
      bound(mesh->data, m);
      m.revision = mesh->revision;
    }
    return m;
  }
  GLMesh m = upload(mesh->data);
  m.revision = mesh->revision;
  for (const MeshPart& part : mesh->parts)
    m.runs.push_back({static_cast<int>(part.firstIndex), static_cast<int>(part.indexCount)});
  // The entry holds the shared pointer as well: while it lives, the address used as its key cannot
  // be freed and reused by another mesh.
  return models_.emplace(mesh.get(), std::make_pair(mesh, m)).first->second.second;
}

const GLMesh* GLMeshCache::find(const std::shared_ptr<const PartedMesh>& mesh) const {
  auto it = models_.find(mesh.get());
  return it != models_.end() ? &it->second.second : nullptr;
}

void GLMeshCache::collect() {
  for (auto it = models_.begin(); it != models_.end();) {
    // A count of 1 means that the cache's own pointer is the last. erase() gives the next entry,
    // so the loop steps on by itself only when it keeps one.
    if (it->second.first.use_count() == 1) {
      release(it->second.second);
      it = models_.erase(it);
    } else {
      ++it;
    }
  }
}

void GLMeshCache::bound(const MeshData& data, GLMesh& m) {
  Vector3 lo, hi;
  data.bounds(lo, hi);
  // An empty mesh gets a box and sphere of no size at the origin.
  if (data.vertices.empty()) lo = hi = Vector3(0);
  m.centre = (lo + hi) * 0.5f;
  m.lo = lo;
  m.hi = hi;
  m.radius = 0;
  // The sphere is centred on the box and reaches the farthest vertex: for a box from 0 to 2 on
  // each axis, the centre is (1, 1, 1) and the radius at most 1.73.
  for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, glm::length(v.position - m.centre));
}

GLMesh GLMeshCache::upload(const MeshData& data) {
  GLMesh m;
  bound(data, m);
  m.indexCount = static_cast<int>(data.indices.size());

  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  // The vertex array records this binding, so it must be bound already; drawing then needs only
  // the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  return m;
}

}  // namespace engine

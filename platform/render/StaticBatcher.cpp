/*
 * Merges static renderers into world-space meshes and keeps the result until the list of their ids
 * changes. A rebuild sorts every material run into a group, appending its transformed vertices and
 * triangles, and then turns each group into one item. Because only ids are compared, a new
 * transform, material or shadow flag on a static renderer shows up only at the next rebuild.
 */
#include "platform/render/StaticBatcher.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {

namespace {

// What the surface shader does for a mapped material, on the CPU: the coordinate before the
// material's tiling and offset.
Vector2 mappedUv(Material::Mapping mapping, const MeshVertex& v, const Vector3& scale) {
  if (mapping == Material::Mapping::Mesh) return v.uv;
  // Scaling turns the piece's local position into lengths along its own axes, so a texture keeps
  // its size on a stretched piece.
  Vector3 p = v.position * scale;
  Vector3 n = glm::abs(v.normal);
  // The largest component of the normal picks the plane to project on; ties go to y, then x. For a
  // top vertex at x = -0.5, z = 0.5 on a piece scaled 8 by 20, Road gives (0, 10), running 0 to 1
  // across any width, while the other mappings give (-4, 10).
  if (n.y >= n.x && n.y >= n.z) return mapping == Material::Mapping::Road ? Vector2(v.position.x + 0.5f, p.z) : Vector2(p.x, p.z);
  if (n.x >= n.z) return {p.z, p.y};
  return {p.x, p.y};
}

// What has to be equal for two runs to share a draw. Materials compare by address, so two alike
// but separate materials stay apart.
struct Key {
  const Material* material;
  int cellX, cellZ, layer;
  bool cast, receive;
  // A new field has to go into both ties, or the map would merge groups that differ in it.
  bool operator<(const Key& o) const {
    return std::tie(material, cellX, cellZ, layer, cast, receive) <
           std::tie(o.material, o.cellX, o.cellZ, o.layer, o.cast, o.receive);
  }
};

}  // namespace

std::shared_ptr<const Material> StaticBatcher::unmapped(const std::shared_ptr<const Material>& m) {
  if (!m || m->mapping == Material::Mapping::Mesh) return m;
  // One copy per source material, so its groups in different cells share the same instance.
  auto& copy = unmapped_[m.get()];
  if (!copy) {
    auto c = m->instance();
    c->mapping = Material::Mapping::Mesh;  // the coordinates are in the merged mesh already
    copy = c;
  }
  return copy;
}

const std::vector<RenderItem>& StaticBatcher::items(const std::vector<MeshRenderer*>& renderers) {
  std::vector<ObjectId> signature;
  signature.reserve(renderers.size());
  for (MeshRenderer* r : renderers) signature.push_back(r->id());
  // The order counts too: the same renderers listed differently cause a rebuild.
  if (signature != signature_) {
    signature_ = std::move(signature);
    build(renderers);
  }
  return items_;
}

void StaticBatcher::build(const std::vector<MeshRenderer*>& renderers) {
  ++builds_;
  items_.clear();
  unmapped_.clear();
  std::map<Key, std::pair<std::shared_ptr<const Material>, MeshData>> groups;
  std::map<std::string, MeshData> primitives;
  for (MeshRenderer* r : renderers) {
    Matrix4 model = r->transform()->localToWorldMatrix();
    glm::mat3 linear(model);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: with
    // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring transform reverses the winding of triangles; the swap of b and c below restores
    // it.
    bool mirrored = glm::determinant(linear) < 0;
    Vector3 scale(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    Vector3 centre(model[3]);
    // The parts to merge: a model's runs with their materials, or one built-in mesh.
    std::shared_ptr<const PartedMesh> parted = r->modelMesh();
    const MeshData* data = nullptr;
    std::vector<std::pair<MeshPart, std::shared_ptr<const Material>>> parts;
    if (parted) {
      data = &parted->data;
      for (size_t i = 0; i < parted->parts.size(); ++i) {
        int m = parted->parts[i].material;
        std::shared_ptr<const Material> material =
            i < r->materials.size() && r->materials[i] ? r->materials[i]
            : m >= 0 ? r->model->materials()[static_cast<size_t>(m)] : nullptr;
        parts.emplace_back(parted->parts[i], material);
      }
    } else {
      // An unknown mesh name falls back to the first built-in mesh.
      const std::string name = PrimitiveMesh::exists(r->mesh) ? r->mesh : PrimitiveMesh::names().front();
      auto it = primitives.find(name);
      if (it == primitives.end()) it = primitives.emplace(name, PrimitiveMesh::build(name)).first;
      data = &it->second;
      MeshPart whole;
      whole.indexCount = static_cast<uint32_t>(data->indices.size());
      parts.emplace_back(whole, r->sharedMaterial());
    }
    for (const auto& [part, material] : parts) {
      // The piece's origin decides its cell, so a piece is never split, though it may reach past
      // the edge. floor matters below zero: x = -10 gives cell -1, where a bare cast would give 0
      // and merge both sides of the origin.
      Key key{material.get(), static_cast<int>(std::floor(centre.x / kCell)), static_cast<int>(std::floor(centre.z / kCell)),
              r->gameObject()->layer(), r->castShadows, r->receiveShadows};
      auto& [groupMaterial, out] = groups[key];
      // The key holds only a raw pointer; the group keeps the shared one for the item.
      groupMaterial = material;
      Material::Mapping mapping = material ? material->mapping : Material::Mapping::Mesh;
      std::map<uint32_t, uint32_t> renumber;
      for (uint32_t k = 0; k < part.indexCount; ++k) {
        uint32_t src = data->indices[part.firstIndex + k];
        // The new index is the slot that push_back fills next. If the group already holds 100
        // vertices, source indices 4, 5, 6, 4, 6, 7 become 100, 101, 102, 100, 102, 103, and four
        // vertices are added.
        auto [at, added] = renumber.emplace(src, static_cast<uint32_t>(out.vertices.size()));
        if (added) {
          const MeshVertex& v = data->vertices[src];
          MeshVertex w;
          w.position = Vector3(model * Vector4(v.position, 1));
          w.normal = glm::normalize(normalMatrix * v.normal);
          w.uv = mappedUv(mapping, v, scale);
          out.vertices.push_back(w);
        }
      }
      // Writing the test as k + 2 avoids the unsigned wrap that indexCount - 2 would have on an
      // empty part.
      for (uint32_t k = 0; k + 2 < part.indexCount; k += 3) {
        uint32_t a = renumber[data->indices[part.firstIndex + k]];
        uint32_t b = renumber[data->indices[part.firstIndex + k + 1]];
        uint32_t c = renumber[data->indices[part.firstIndex + k + 2]];
        if (mirrored) std::swap(b, c);
        out.indices.insert(out.indices.end(), {a, b, c});
      }
    }
  }
  for (auto& [key, group] : groups) {
    auto mesh = std::make_shared<PartedMesh>();
    mesh->data = std::move(group.second);
    MeshPart all;
    all.indexCount = static_cast<uint32_t>(mesh->data.indices.size());
    mesh->parts.push_back(all);
    if (!mesh->data.vertices.empty()) mesh->data.bounds(mesh->boundsMin, mesh->boundsMax);
    RenderItem item;
    item.modelMesh = mesh;
    item.material = unmapped(group.first);
    item.castShadows = key.cast;
    item.receiveShadows = key.receive;
    item.isStatic = true;
    item.layer = key.layer;
    items_.push_back(std::move(item));
  }
}

}  // namespace engine

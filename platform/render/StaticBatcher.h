#pragma once
// Static batching: the renderers marked `isStatic` (road, barriers, ramps, ground: pieces that
// never move once placed) are merged, per material and per 64 m square of the world, into a
// few meshes in world space, so a level of hundreds of pieces costs tens of draws. The merge
// is made again only when the set of static renderers changes (a level loads or unloads).
// Texture coordinates a material measures on its piece (Material::Mapping) are worked out
// here, per vertex, since the merged mesh no longer knows the piece's scale.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class Material;
class MeshRenderer;
struct PartedMesh;

class StaticBatcher {
 public:
  static constexpr float kCell = 64;  // metres: batches stay small enough to be culled

  /// The batched items for these static renderers (the same objects as last time: the same
  /// items, not merged again).
  const std::vector<RenderItem>& items(const std::vector<MeshRenderer*>& renderers);
  /// How many times the merge was made (tests: it is not redone every frame).
  int builds() const { return builds_; }

 private:
  void build(const std::vector<MeshRenderer*>& renderers);
  std::shared_ptr<const Material> unmapped(const std::shared_ptr<const Material>& m);

  std::vector<ObjectId> signature_;
  std::vector<RenderItem> items_;
  std::map<const Material*, std::shared_ptr<const Material>> unmapped_;
  int builds_ = 0;
};

}  // namespace engine

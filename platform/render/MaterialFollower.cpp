/*
 * Each frame, walks the source path down from the parent and copies the material found there onto
 * this object's renderer, doing nothing while any link is missing.
 */
#include "platform/render/MaterialFollower.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MaterialFollower)

void MaterialFollower::reflect(TypeBuilder<MaterialFollower>& t) { t.field("source", &MaterialFollower::source); }

void MaterialFollower::LateUpdate() {
  if (RenderSystem::visualsSkipped()) return;
  Transform* from = transform()->parent();
  // Takes one name per round: "Look/Paint" finds "Look", sets start to 5, finds "Paint", then
  // start is 11, past the size of 10, and the walk ends.
  for (size_t start = 0; from && start <= source.size();) {
    size_t slash = source.find('/', start);
    if (slash == std::string::npos) slash = source.size();
    from = from->Find(source.substr(start, slash - start));
    start = slash + 1;
  }
  auto* theirs = from ? from->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  auto* mine = GetComponent<MeshRenderer>();
  if (!theirs || !mine) return;
  // Shares the pointer instead of copying the material, and writes only when it has changed.
  if (auto paint = theirs->sharedMaterial(); paint && paint != mine->sharedMaterial()) mine->setMaterial(paint);
}

}  // namespace engine

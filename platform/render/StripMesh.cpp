/*
 * Keeps the component in the render system's strip registry while it is enabled, which is where
 * buildFrame finds its quads.
 */
#include "platform/render/StripMesh.h"

#include "platform/core/ComponentType.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(StripMesh)

void StripMesh::reflect(TypeBuilder<StripMesh>&) {}

void StripMesh::OnEnable() { RenderSystem::get().strips().add(this); }

void StripMesh::OnDisable() {
  // Uses find, not get, so disabling never creates a render system.
  if (RenderSystem* r = RenderSystem::find()) r->strips().remove(this);
}

}  // namespace engine

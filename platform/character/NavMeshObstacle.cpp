/*
 * Registers the obstacle component and exposes its three settings by name; no behaviour is
 * attached to them here.
 */
#include "platform/character/NavMeshObstacle.h"

#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle)

void NavMeshObstacle::reflect(TypeBuilder<NavMeshObstacle>& t) {
  t.field("radius", &NavMeshObstacle::radius).field("height", &NavMeshObstacle::height).field("carving", &NavMeshObstacle::carving);
}

}  // namespace engine

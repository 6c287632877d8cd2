/*
 * Removes an object from the scene's roots without destroying it, keeping the others' order.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::removeRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

}  // namespace engine

/*
 * Composes the text of setup errors in layers: fieldError names the component type and field, and
 * setupError puts the object's path in the hierarchy before it.
 */
#include "platform/physics/SetupError.h"

#include <sstream>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace engine {

std::string objectPath(const GameObject* object) {
  if (!object) return "?";
  std::string path = object->name();
  // Walks up to the root, putting each parent in front: a wheel under an axle under a car reads
  // car/axle/wheel.
  for (Transform* t = object->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

std::string formatNumber(float value) {
  std::ostringstream out;
  // Default stream formatting drops trailing zeros, so -1.5 prints as -1.5, not -1.500000.
  out << value;
  return out.str();
}

std::string fieldError(const Component& component, const std::string& field, const std::string& message) {
  return component.type().name() + "." + field + ": " + message;
}

std::string setupError(const Component& component, const std::string& field, const std::string& message) {
  return objectPath(component.gameObject()) + ": " + fieldError(component, field, message);
}

}  // namespace engine

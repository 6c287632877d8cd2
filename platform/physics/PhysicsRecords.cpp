#include "platform/physics/PhysicsRecords.h"

namespace engine {

bool BodyRecord::dynamic() const { return !kinematic; }

ColliderRecord* recordOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == static_cast<int>(RecordKind::Collider))
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() == static_cast<int>(RecordKind::Body)) {
    auto* b = static_cast<BodyRecord*>(object->getUserPointer());
    if (b->children.empty()) return nullptr;
    // A triangle-mesh child reports its triangle rather than its index; such bodies are rare
    // (kinematic only) and usually have one collider.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
    return b->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

}  // namespace engine

#pragma once
// Wears what another renderer wears: every frame, the first material of the renderer at `source`
// (a path from this object's parent, "Look/Paint") becomes this object's first material. A car's
// door is its own object so that it can swing, and follows the body's paint this way whoever
// paints the body.
#include <string>

#include "platform/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class MaterialFollower : public Component {
  ENGINE_COMPONENT(MaterialFollower, Component)
 public:
  std::string source;  // path from the parent to the object whose renderer is followed

  static void reflect(TypeBuilder<MaterialFollower>& t);
  void LateUpdate() override;
};

}  // namespace engine

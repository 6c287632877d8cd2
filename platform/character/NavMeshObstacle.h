#pragma once
// Marks the walking character as an obstacle that navigating agents go round. There is no
// navigation mesh in this game; the flag is kept so that the boarding sequence can switch it
// with the character's other components, and so that scene data naming it loads.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class NavMeshObstacle : public Component {
  ENGINE_COMPONENT(NavMeshObstacle, Component)
 public:
  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres
  bool carving = false;

  static void reflect(TypeBuilder<NavMeshObstacle>& t);
};

}  // namespace engine

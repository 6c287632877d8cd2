#pragma once
// Flat quads that game code lays on the world at run time (skid marks): each has four world
// corners and a colour, and the renderer draws them all see-through over what is already drawn,
// softened across their width, in one draw per frame for every StripMesh together. The quads are
// plain data that the owner changes as it likes between frames; nothing here ages or culls them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class StripMesh : public Component {
  ENGINE_COMPONENT(StripMesh, Component)
 public:
  struct Quad {
    // Start left, start right, end right, end left: the strip runs from the first edge to the
    // second, and its width goes from left to right.
    Vector3 corners[4];
    Color color;
  };

  std::vector<Quad> quads;

  static void reflect(TypeBuilder<StripMesh>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

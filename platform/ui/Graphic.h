#pragma once
// What UI images and texts share: a colour (alpha included) and whether the element catches
// pointer presses (raycastTarget). A graphic that catches presses stops them reaching what lies
// beneath it, so a full-screen overlay blocks the buttons behind it.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component)
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  static void reflect(TypeBuilder<Graphic>& t);
};

}  // namespace engine

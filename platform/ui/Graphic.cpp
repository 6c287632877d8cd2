/*
 * Registers the shared base of images and icons and exposes its colour and press-catching flag.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic)

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine

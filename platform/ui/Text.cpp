/*
 * Lists a UI text's own fields under the names reflection uses for them, and registers the
 * component type.
 */
#include "platform/ui/Text.h"

#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text)

void Text::reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("fontStyle", &Text::fontStyle)
      .field("shadow", &Text::shadow);
}

}  // namespace engine

/*
 * Exposes the icon's name and tone as fields and checks the name against the library on waking.
 */
#include "platform/ui/Icon.h"

#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/IconLibrary.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Icon)

void Icon::reflect(TypeBuilder<Icon>& t) { t.field("icon", &Icon::icon).field("tone", &Icon::tone); }

void Icon::Awake() {
  if (!IconLibrary::find(icon)) {
    std::string names;
    // The first name gets no separator, so the list starts "back, camera, car".
    for (const IconShape& s : IconLibrary::all()) names += (names.empty() ? "" : ", ") + s.name;
    throw std::runtime_error("no icon named \"" + icon + "\" (there are " + names + ")");
  }
}

}  // namespace engine

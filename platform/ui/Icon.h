#pragma once
// A UI icon: one of the vector icons of the icon library, by name, drawn in the icon's colour
// as large as fits its rectangle and centred in it (icons are square). An icon does not catch
// presses, so an icon on a button leaves the press to the button.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Icon : public Graphic {
  ENGINE_COMPONENT(Icon, Graphic)
 public:
  Icon() { raycastTarget = false; }

  std::string icon;  // a name of IconLibrary
  std::string tone;  // a colour of the canvas's skin palette, tinted by `color`; empty: `color` alone

  /// Refuses an icon name the library does not have, naming the object and the name.
  void Awake() override;

  static void reflect(TypeBuilder<Icon>& t);
};

}  // namespace engine

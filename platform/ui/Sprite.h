#pragma once
// A picture for UI images: a texture file (or none, for a plain shape), a tint and the roundness
// of its corners. Scenes name sprites; the library finds them as
//   sprites/NAME.json   {"texture": "sprites/button.png", "color": [r, g, b, a], "cornerRadius": 24,
//                        "style": "tabSelected"}   (a style of the canvas's skin, see UISkin)
//   or {"icon": "nitro", "color": [...]}             (a vector icon, see IconLibrary)
//   sprites/NAME.png    the picture itself
// or one of the built-in shapes "white" (a plain rectangle), "rounded" (corner radius 24) and
// "circle" (an ellipse filling the rectangle).
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "Sprite";
  static constexpr float kEllipse = -1.0f;  // cornerRadius: round the whole rectangle

  explicit Sprite(std::string name, std::string texture = {}, Color color = Color::white(), float cornerRadius = 0)
      : Asset(std::move(name)), texture(std::move(texture)), color(color), cornerRadius(cornerRadius) {}

  std::string texture;  // path in the content folder; empty: a plain shape
  Color color;          // multiplied with the image's colour
  float cornerRadius;   // canvas units at the reference resolution; kEllipse for a circle
  std::string style;    // a style of the skin that images showing this sprite are drawn in
  std::string icon;     // a vector icon of IconLibrary drawn in the image's rectangle, in `color`

  /// The built-in sprite with this name, or null.
  static std::shared_ptr<Sprite> builtIn(const std::string& name);
};

}  // namespace engine

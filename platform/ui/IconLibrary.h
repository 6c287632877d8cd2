#pragma once
// The UI's icons, drawn as vector shapes so they stay sharp at every size: each icon is a list
// of simple parts (filled circles, rings and arcs, convex polygons, rounded boxes, thick lines)
// in a unit square (0,0 top left, 1,1 bottom right). A part's shade darkens (below 1) or lightens
// (above 1) the icon's colour, for the rim of a coin or the keyhole of a lock. Icons are found
// by name ("coin", "lock", "sound-on", ...); the painter scales them into a rectangle.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

struct IconPart {
  enum class Kind { Circle, Ring, Arc, Polygon, Box, Line };
  Kind kind = Kind::Circle;
  std::vector<Vector2> points;  // Circle/Ring/Arc: the centre; Polygon: convex, clockwise; Box: two corners; Line: a path
  float radius = 0;             // Circle, Ring, Arc; Box: corner rounding
  float thickness = 0;          // Ring, Arc, Line
  float from = 0, to = 0;       // Arc: angles in radians, 0 along +x, clockwise on screen
  float shade = 1;              // 1: the icon's colour; below 1 darker, above 1 lighter
};

struct IconShape {
  std::string name;
  std::vector<IconPart> parts;  // drawn in order
};

class IconLibrary {
 public:
  /// The icon of this name, or null.
  static const IconShape* find(const std::string& name);
  /// Every icon, in name order.
  static const std::vector<IconShape>& all();
};

}  // namespace engine

/*
 * Builds the table of vector icons in code and looks them up by name. Each icon starts as a Draw,
 * whose chained calls append parts in drawing order, and done() hands over the finished shape.
 * makeIcons gathers the shapes and sorts them by name; all() runs it on first use and keeps the
 * result, and find() does a binary search in that table, so it depends on the sort. Coordinates
 * are fractions of the unit square with y growing downward, so a smaller y is higher up.
 */
#include "platform/ui/IconLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Small builders for the parts, so each icon below reads as a short drawing.
struct Draw {
  // Grows by one part per builder call; since parts are drawn in order, a later call paints over
  // an earlier one.
  IconShape shape;
  explicit Draw(std::string name) { shape.name = std::move(name); }

  // Returns the Draw itself, as the other builders do, so calls can be chained on a temporary
  // within one expression.
  Draw& circle(float x, float y, float r, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Circle;
    p.points = {{x, y}};
    p.radius = r;
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  Draw& ring(float x, float y, float r, float thickness, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Ring;
    p.points = {{x, y}};
    p.radius = r;
    p.thickness = thickness;
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  // Angles grow clockwise on screen because y points down: 0 to kPi is the lower half of a circle
  // and kPi to 2 * kPi the upper half.
  Draw& arc(float x, float y, float r, float thickness, float from, float to, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Arc;
    p.points = {{x, y}};
    p.radius = r;
    p.thickness = thickness;
    p.from = from;
    p.to = to;
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  // The points must form a convex outline, listed clockwise on screen. A concave figure has to be
  // split into several calls, as star does.
  Draw& poly(std::vector<Vector2> points, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Polygon;
    p.points = std::move(points);
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  // Takes the top left and bottom right corners. The rounding travels in the part's radius field,
  // which a box has no other use for.
  Draw& box(float x0, float y0, float x1, float y1, float rounding = 0, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Box;
    p.points = {{x0, y0}, {x1, y1}};
    p.radius = rounding;
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  // The points form one connected path, so a bent stroke such as the check mark is a single call
  // with three points.
  Draw& line(std::vector<Vector2> points, float thickness, float shade = 1) {
    IconPart p;
    p.kind = IconPart::Kind::Line;
    p.points = std::move(points);
    p.thickness = thickness;
    p.shade = shade;
    shape.parts.push_back(p);
    return *this;
  }
  // A regular star's points, alternating outer and inner radius, from straight up.
  static std::vector<Vector2> starPoints(float cx, float cy, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
      // Straight up is -kPi / 2 because y grows downward. Ten steps of 36 degrees go once round,
      // so index 0 is the top tip, index 1 the inner corner at -54 degrees, and so on clockwise.
      float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      float r = i % 2 == 0 ? outer : inner;
      pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
  }
  // A star as convex pieces: the inner pentagon and one triangle per point.
  Draw& star(float cx, float cy, float outer, float inner, float shade = 1) {
    std::vector<Vector2> pts = starPoints(cx, cy, outer, inner);
    std::vector<Vector2> pentagon;
    // Odd indices are the inner corners, and taken in order they already make a convex clockwise
    // pentagon.
    for (int i = 1; i < 10; i += 2) pentagon.push_back(pts[i]);
    poly(pentagon, shade);
    // Each even index is a tip, joined to the inner corners on both sides. The modulo lets the top
    // tip, index 0, reach back to index 9; i + 1 needs none, as it ends at 9.
    for (int i = 0; i < 10; i += 2) poly({pts[(i + 9) % 10], pts[i], pts[i + 1]}, shade);
    return *this;
  }
  // A gear: a disc with `teeth` square teeth round it and a hole.
  Draw& gear(float cx, float cy, float r, int teeth, float toothLength, float toothWidth) {
    for (int i = 0; i < teeth; ++i) {
      // Teeth are spread evenly from the +x direction; with 8 teeth they stand 45 degrees apart.
      float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(teeth);
      // d points outward along the tooth and n is d turned a quarter, so offsets along n give the
      // tooth its width. n is computed from d, so d must be declared first.
      Vector2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
      Vector2 c(cx, cy);
      float w = toothWidth / 2;
      // The tooth starts 0.02 inside the disc so that no gap shows at its root, and narrows to 80%
      // at the tip. For the settings icon (r 0.3, length 0.14, width 0.16) it runs from 0.28 to
      // 0.44 from the centre, with a half width of 0.08 falling to 0.064.
      poly({c + d * (r - 0.02f) - n * w, c + d * (r + toothLength) - n * w * 0.8f, c + d * (r + toothLength) + n * w * 0.8f,
            c + d * (r - 0.02f) + n * w});
    }
    // The disc comes after the teeth and covers their roots. The dark middle of the settings icon
    // is a further circle that makeIcons adds on top.
    return circle(cx, cy, r);
  }
  // Moves the shape out, so this has to be the last call on a Draw.
  IconShape done() { return std::move(shape); }
};

// The part both sound icons share, returned unfinished so that the caller can add waves or a cross
// to its right. The cone begins at 0.26, inside the box that ends at 0.3, which hides the joint.
Draw speaker(std::string name) {
  Draw d(std::move(name));
  d.box(0.1f, 0.36f, 0.3f, 0.64f, 0.03f).poly({{0.26f, 0.36f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.26f, 0.64f}});
  return d;
}

// Order within an icon matters: base shapes come first and details last. The coin's darker disc
// spans y 0.04 to 0.96 and its face, drawn over it, 0.07 to 0.87, so the rim shows wider below
// than above.
std::vector<IconShape> makeIcons() {
  std::vector<IconShape> icons;
  // Money and locks.
  icons.push_back(Draw("coin")
                      .circle(0.5f, 0.5f, 0.46f, 0.72f)
                      .circle(0.5f, 0.47f, 0.4f)
                      .ring(0.5f, 0.47f, 0.29f, 0.05f, 0.8f)
                      .star(0.5f, 0.47f, 0.19f, 0.08f, 0.8f)
                      .arc(0.5f, 0.47f, 0.35f, 0.05f, kPi * 1.1f, kPi * 1.45f, 1.45f)
                      .done());
  // The shackle's arc ends at (0.3, 0.44) and (0.7, 0.44), exactly where the two short lines
  // begin. These run down to 0.5, inside the body that starts at 0.46.
  icons.push_back(Draw("lock")
                      .arc(0.5f, 0.44f, 0.2f, 0.1f, kPi, 2 * kPi)
                      .line({{0.3f, 0.44f}, {0.3f, 0.5f}}, 0.1f)
                      .line({{0.7f, 0.44f}, {0.7f, 0.5f}}, 0.1f)
                      .box(0.18f, 0.46f, 0.82f, 0.92f, 0.08f)
                      .circle(0.5f, 0.63f, 0.075f, 0.3f)
                      .poly({{0.465f, 0.64f}, {0.535f, 0.64f}, {0.56f, 0.8f}, {0.44f, 0.8f}}, 0.3f)
                      .done());
  icons.push_back(Draw("store")
                      .line({{0.04f, 0.16f}, {0.18f, 0.16f}, {0.3f, 0.64f}, {0.78f, 0.64f}}, 0.07f)
                      .poly({{0.2f, 0.28f}, {0.92f, 0.28f}, {0.82f, 0.56f}, {0.28f, 0.56f}})
                      .circle(0.36f, 0.8f, 0.08f)
                      .circle(0.72f, 0.8f, 0.08f)
                      .done());
  // Sound.
  icons.push_back(speaker("sound-on")
                      .arc(0.52f, 0.5f, 0.16f, 0.07f, -0.9f, 0.9f)
                      .arc(0.52f, 0.5f, 0.3f, 0.07f, -0.95f, 0.95f)
                      .done());
  icons.push_back(speaker("sound-off")
                      .line({{0.64f, 0.34f}, {0.92f, 0.66f}}, 0.08f)
                      .line({{0.92f, 0.34f}, {0.64f, 0.66f}}, 0.08f)
                      .done());
  icons.push_back(Draw("music")
                      .poly({{0.36f, 0.14f}, {0.86f, 0.06f}, {0.86f, 0.2f}, {0.36f, 0.28f}})
                      .line({{0.39f, 0.2f}, {0.39f, 0.78f}}, 0.07f)
                      .line({{0.83f, 0.12f}, {0.83f, 0.7f}}, 0.07f)
                      .circle(0.28f, 0.78f, 0.14f)
                      .circle(0.72f, 0.7f, 0.14f)
                      .done());
  // Menus and screens.
  icons.push_back(Draw("settings").gear(0.5f, 0.5f, 0.3f, 8, 0.14f, 0.16f).circle(0.5f, 0.5f, 0.12f, 0.3f).done());
  icons.push_back(Draw("pause").box(0.22f, 0.16f, 0.42f, 0.84f, 0.05f).box(0.58f, 0.16f, 0.78f, 0.84f, 0.05f).done());
  icons.push_back(Draw("play").poly({{0.3f, 0.14f}, {0.84f, 0.5f}, {0.3f, 0.86f}}).done());
  icons.push_back(Draw("back").poly({{0.08f, 0.5f}, {0.44f, 0.14f}, {0.44f, 0.86f}}).box(0.4f, 0.4f, 0.9f, 0.6f, 0.03f).done());
  icons.push_back(Draw("chevron-left").line({{0.66f, 0.12f}, {0.3f, 0.5f}, {0.66f, 0.88f}}, 0.16f).done());
  icons.push_back(Draw("chevron-right").line({{0.34f, 0.12f}, {0.7f, 0.5f}, {0.34f, 0.88f}}, 0.16f).done());
  icons.push_back(Draw("close").line({{0.18f, 0.18f}, {0.82f, 0.82f}}, 0.15f).line({{0.82f, 0.18f}, {0.18f, 0.82f}}, 0.15f).done());
  icons.push_back(Draw("check").line({{0.14f, 0.52f}, {0.4f, 0.78f}, {0.88f, 0.24f}}, 0.15f).done());
  // The centre sits below the middle because a star reaches further up than down: this one spans y
  // from 0.08 to about 0.91.
  icons.push_back(Draw("star").star(0.5f, 0.54f, 0.46f, 0.19f).done());
  icons.push_back(Draw("video")
                      .box(0.06f, 0.24f, 0.66f, 0.76f, 0.08f)
                      .poly({{0.64f, 0.5f}, {0.94f, 0.28f}, {0.94f, 0.72f}})
                      .poly({{0.28f, 0.36f}, {0.48f, 0.5f}, {0.28f, 0.64f}}, 0.3f)
                      .done());
  // The ring goes first so that the cup hides its middle, and what sticks out at the sides looks
  // like handles.
  icons.push_back(Draw("trophy")
                      .ring(0.5f, 0.3f, 0.28f, 0.06f)
                      .poly({{0.24f, 0.1f}, {0.76f, 0.1f}, {0.7f, 0.44f}, {0.5f, 0.56f}, {0.3f, 0.44f}})
                      .box(0.44f, 0.5f, 0.56f, 0.76f)
                      .box(0.28f, 0.76f, 0.72f, 0.9f, 0.03f)
                      .done());
  // The circles overlap by 0.06 in the middle, and the four-sided piece fills the space between
  // and below them. A whole heart is not convex, so it could not be one polygon.
  icons.push_back(Draw("heart")
                      .circle(0.32f, 0.36f, 0.21f)
                      .circle(0.68f, 0.36f, 0.21f)
                      .poly({{0.12f, 0.44f}, {0.5f, 0.36f}, {0.88f, 0.44f}, {0.5f, 0.88f}})
                      .done());
  // The darker disc is 0.1 smaller than the one beneath it, which leaves a rim of that width; the
  // hands must follow it or they would be covered.
  icons.push_back(Draw("clock")
                      .circle(0.5f, 0.5f, 0.44f)
                      .circle(0.5f, 0.5f, 0.34f, 0.35f)
                      .line({{0.5f, 0.24f}, {0.5f, 0.5f}, {0.68f, 0.62f}}, 0.07f)
                      .done());
  {
    Draw flag("flag");
    flag.line({{0.18f, 0.08f}, {0.18f, 0.94f}}, 0.07f).box(0.22f, 0.1f, 0.88f, 0.56f, 0.02f);
    // Darkens every other cell of a 3 by 4 grid, 6 of 12, over the flag's cloth. The cell size
    // comes from the cloth: 0.66 / 4 = 0.165 wide and 0.46 / 3 = 0.1533 high, so changing the box
    // means changing these too.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col)
        if ((row + col) % 2 == 0) {
          float x = 0.22f + 0.165f * static_cast<float>(col), y = 0.1f + 0.1533f * static_cast<float>(row);
          flag.box(x, y, x + 0.165f, y + 0.1533f, 0, 0.25f);
        }
    icons.push_back(flag.done());
  }
  // Both angles are 0.6 short of straight up, which leaves a gap of 1.2 radians at the top for the
  // vertical bar. The end angle, about 4.11, stays above the start, about -0.97, so the arc takes
  // the long way round.
  icons.push_back(Draw("power").arc(0.5f, 0.54f, 0.34f, 0.1f, -kPi / 2 + 0.6f, 3 * kPi / 2 - 0.6f).line({{0.5f, 0.08f}, {0.5f, 0.5f}}, 0.1f).done());
  // The arc stops just before straight up, where its height is 0.52 - 0.32 = 0.2. The arrowhead is
  // centred on that height and points right, the clockwise direction.
  icons.push_back(Draw("reset")
                      .arc(0.5f, 0.52f, 0.32f, 0.1f, -kPi / 2 + 0.5f, 3 * kPi / 2 - 0.1f)
                      .poly({{0.38f, 0.04f}, {0.62f, 0.2f}, {0.38f, 0.36f}})
                      .done());
  icons.push_back(Draw("shield")
                      .poly({{0.5f, 0.06f}, {0.86f, 0.2f}, {0.8f, 0.6f}, {0.5f, 0.94f}, {0.2f, 0.6f}, {0.14f, 0.2f}})
                      .line({{0.34f, 0.5f}, {0.46f, 0.62f}, {0.68f, 0.36f}}, 0.08f, 0.3f)
                      .done());
  icons.push_back(Draw("grid")
                      .box(0.1f, 0.1f, 0.44f, 0.44f, 0.06f)
                      .box(0.56f, 0.1f, 0.9f, 0.44f, 0.06f)
                      .box(0.1f, 0.56f, 0.44f, 0.9f, 0.06f)
                      .box(0.56f, 0.56f, 0.9f, 0.9f, 0.06f)
                      .done());
  icons.push_back(Draw("gamepad")
                      .box(0.04f, 0.28f, 0.96f, 0.76f, 0.22f)
                      .box(0.18f, 0.46f, 0.38f, 0.56f, 0, 0.3f)
                      .box(0.23f, 0.41f, 0.33f, 0.61f, 0, 0.3f)
                      .circle(0.66f, 0.46f, 0.055f, 0.3f)
                      .circle(0.78f, 0.56f, 0.055f, 0.3f)
                      .done());
  icons.push_back(Draw("monitor")
                      .box(0.06f, 0.12f, 0.94f, 0.7f, 0.06f)
                      .box(0.12f, 0.18f, 0.88f, 0.64f, 0.02f, 0.35f)
                      .poly({{0.42f, 0.7f}, {0.58f, 0.7f}, {0.64f, 0.86f}, {0.36f, 0.86f}})
                      .box(0.26f, 0.84f, 0.74f, 0.92f, 0.03f)
                      .done());
  icons.push_back(Draw("camera")
                      .box(0.06f, 0.28f, 0.94f, 0.84f, 0.1f)
                      .poly({{0.32f, 0.28f}, {0.4f, 0.16f}, {0.6f, 0.16f}, {0.68f, 0.28f}})
                      .circle(0.5f, 0.56f, 0.2f, 0.3f)
                      .circle(0.5f, 0.56f, 0.12f)
                      .done());
  // The wheels follow the body so they cover its lower edge, and the lighter hubs follow the
  // wheels.
  icons.push_back(Draw("car")
                      .poly({{0.04f, 0.56f}, {0.16f, 0.44f}, {0.84f, 0.44f}, {0.96f, 0.54f}, {0.96f, 0.7f}, {0.04f, 0.7f}})
                      .poly({{0.24f, 0.46f}, {0.34f, 0.26f}, {0.64f, 0.26f}, {0.78f, 0.46f}})
                      .poly({{0.36f, 0.42f}, {0.4f, 0.31f}, {0.5f, 0.31f}, {0.5f, 0.42f}}, 0.35f)
                      .poly({{0.54f, 0.42f}, {0.54f, 0.31f}, {0.62f, 0.31f}, {0.7f, 0.42f}}, 0.35f)
                      .circle(0.26f, 0.72f, 0.12f, 0.25f)
                      .circle(0.74f, 0.72f, 0.12f, 0.25f)
                      .circle(0.26f, 0.72f, 0.05f, 1.2f)
                      .circle(0.74f, 0.72f, 0.05f, 1.2f)
                      .done());
  // The zigzag outline is not convex, so it is made of two triangles and a small piece that
  // bridges their joint.
  icons.push_back(Draw("nitro")
                      .poly({{0.62f, 0.04f}, {0.6f, 0.46f}, {0.26f, 0.56f}})
                      .poly({{0.4f, 0.46f}, {0.74f, 0.42f}, {0.38f, 0.96f}})
                      .poly({{0.42f, 0.44f}, {0.6f, 0.42f}, {0.58f, 0.5f}, {0.4f, 0.52f}})
                      .done());
  // The legs are as wide as the arc is thick, 0.2, and centred at x 0.22 and 0.78, which is 0.28
  // either side of the middle, so they continue the arc's ends. The lighter tips are painted over
  // the legs.
  icons.push_back(Draw("magnet")
                      .arc(0.5f, 0.5f, 0.28f, 0.2f, 0, kPi)
                      .box(0.12f, 0.12f, 0.32f, 0.5f)
                      .box(0.68f, 0.12f, 0.88f, 0.5f)
                      .box(0.12f, 0.1f, 0.32f, 0.24f, 0, 1.7f)
                      .box(0.68f, 0.1f, 0.88f, 0.24f, 0, 1.7f)
                      .done());
  icons.push_back(Draw("info")
                      .circle(0.5f, 0.5f, 0.46f)
                      .circle(0.5f, 0.28f, 0.07f, 0.3f)
                      .box(0.44f, 0.42f, 0.56f, 0.76f, 0.03f, 0.3f)
                      .done());
  icons.push_back(Draw("plus").box(0.4f, 0.1f, 0.6f, 0.9f, 0.04f).box(0.1f, 0.4f, 0.9f, 0.6f, 0.04f).done());
  icons.push_back(Draw("person")
                      .circle(0.5f, 0.26f, 0.18f)
                      .poly({{0.5f, 0.5f}, {0.76f, 0.56f}, {0.86f, 0.92f}, {0.14f, 0.92f}, {0.24f, 0.56f}})
                      .done());
  // find() searches by halves and needs this order; icons may therefore be added anywhere above.
  // Names must stay unique, since a search returns a single match and the sort does not keep equal
  // names in their original order.
  std::sort(icons.begin(), icons.end(), [](const IconShape& a, const IconShape& b) { return a.name < b.name; });
  return icons;
}

}  // namespace

// The table is built on the first call and never changed afterwards, so pointers returned by
// find() stay valid until the program shuts down.
const std::vector<IconShape>& IconLibrary::all() {
  static const std::vector<IconShape> icons = makeIcons();
  return icons;
}

const IconShape* IconLibrary::find(const std::string& name) {
  const auto& icons = all();
  auto it = std::lower_bound(icons.begin(), icons.end(), name, [](const IconShape& i, const std::string& n) { return i.name < n; });
  // The search yields the first name not less than the wanted one, which may be another icon:
  // "coins" lands on "flag" and gives null. The end test must come first, as a name past the last
  // icon leaves nothing to read.
  return it != icons.end() && it->name == name ? &*it : nullptr;
}

}  // namespace engine

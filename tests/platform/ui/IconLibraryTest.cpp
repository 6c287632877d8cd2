// The vector icons: each one is found by its name, draws something, stays inside its unit
// square (so it never spills over the control it sits on) and fills only convex polygons
// (the only kind the painter can fill).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/IconLibrary.h"

using namespace engine;

namespace {

// Twice the signed area of the corner at b.
float turn(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

TEST(IconLibraryTest, EveryIconDrawsInsideItsSquareWithConvexFills) {
  const auto& icons = IconLibrary::all();
  ASSERT_FALSE(icons.empty());
  for (size_t i = 0; i < icons.size(); ++i) {
    const IconShape& icon = icons[i];
    if (i > 0) EXPECT_LT(icons[i - 1].name, icon.name) << "names are unique and sorted";
    EXPECT_EQ(IconLibrary::find(icon.name), &icon);
    EXPECT_FALSE(icon.parts.empty()) << icon.name;
    for (const IconPart& p : icon.parts) {
      ASSERT_FALSE(p.points.empty()) << icon.name;
      // How far a part reaches beyond its points: a disc's radius, half a stroke.
      float reach = 0;
      switch (p.kind) {
        case IconPart::Kind::Circle: reach = p.radius; break;
        case IconPart::Kind::Ring:
        case IconPart::Kind::Arc: reach = p.radius + p.thickness / 2; break;
        case IconPart::Kind::Line: reach = p.thickness / 2; break;
        default: break;
      }
      for (const Vector2& q : p.points) {
        EXPECT_GE(q.x - reach, -0.01f) << icon.name;
        EXPECT_LE(q.x + reach, 1.01f) << icon.name;
        EXPECT_GE(q.y - reach, -0.01f) << icon.name;
        EXPECT_LE(q.y + reach, 1.01f) << icon.name;
      }
      if (p.kind == IconPart::Kind::Polygon) {
        ASSERT_GE(p.points.size(), 3u) << icon.name;
        int left = 0, right = 0;
        for (size_t k = 0; k < p.points.size(); ++k) {
          float t = turn(p.points[k], p.points[(k + 1) % p.points.size()], p.points[(k + 2) % p.points.size()]);
          if (t > 1e-6f) ++right;
          if (t < -1e-6f) ++left;
        }
        EXPECT_TRUE(left == 0 || right == 0) << icon.name << ": a polygon that is not convex";
      }
      if (p.kind == IconPart::Kind::Box) {
        EXPECT_LT(p.points[0].x, p.points[1].x) << icon.name;
        EXPECT_LT(p.points[0].y, p.points[1].y) << icon.name;
      }
    }
  }
  for (const char* needed : {"coin", "lock", "sound-on", "sound-off", "settings", "pause", "nitro"})
    EXPECT_NE(IconLibrary::find(needed), nullptr) << needed;
  EXPECT_EQ(IconLibrary::find("Coin"), nullptr) << "names are matched exactly";
}

}  // namespace

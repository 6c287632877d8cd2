#pragma once
// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the
// parent (0,0 bottom left, 1,1 top right); with both anchors at one point the element keeps the
// size sizeDelta and sits anchoredPosition away from that point; with anchors apart it
// stretches, sizeDelta then being what it adds to the anchored area. The pivot (fractions of the
// element) is the point that anchoredPosition places and that scaling keeps still. Units are
// canvas units (reference-resolution pixels), y up. The object's Transform scale scales the
// element and its children about the pivot.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

/// An axis-aligned rectangle, y up in canvas space (or y down once in screen pixels).
struct UIRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const UIRect&) const = default;
};

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform, Component)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  /// This element's rectangle inside a parent rectangle (both in the parent's units).
  UIRect rectIn(const UIRect& parent) const;

  /// Sets the anchors and pivot to one corner, edge centre or the centre: x and y are each
  /// 0, 0.5 or 1 (for example (1, 1) is the top right corner).
  void anchorAt(float x, float y);
  /// Stretches over the whole parent with these margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  static void reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace engine

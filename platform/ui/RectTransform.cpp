/*
 * Turns anchors, pivot, offset and size into a rectangle inside the parent's, and offers two
 * shortcuts that set those fields for common layouts.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform)

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

UIRect RectTransform::rectIn(const UIRect& parent) const {
  Vector2 origin(parent.x, parent.y), size(parent.width, parent.height);
  Vector2 lo = origin + anchorMin * size;
  Vector2 hi = origin + anchorMax * size;
  Vector2 extent = (hi - lo) + sizeDelta;
  // With a parent of 800 by 600 at the origin, anchors and pivot (1, 1), offset (-10, -10) and
  // size 100 by 50, this is (790, 590) and the rectangle starts at (690, 540).
  Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  Vector2 min = pivotPoint - extent * pivot;
  return UIRect{min.x, min.y, extent.x, extent.y};
}

void RectTransform::anchorAt(float x, float y) {
  anchorMin = anchorMax = pivot = Vector2(x, y);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = Vector2(0, 0);
  anchorMax = Vector2(1, 1);
  pivot = Vector2(0.5f, 0.5f);
  sizeDelta = Vector2(-(left + right), -(bottom + top));
  // Uneven margins shift the centre: left 10 and right 30 give a width change of -40 and an offset
  // of -10.
  anchoredPosition = Vector2((left - right) / 2, (bottom - top) / 2);
}

}  // namespace engine

/*
 * Turns the tree of UI objects into a flat list of screen rectangles and finds which of them a
 * press lands on. build() sorts the canvases and walks each one depth first, handing rectangle,
 * mapping, fade and blocking down from parent to child. An object is appended before its children,
 * so the list runs from back to front. hit() relies on that order: it reads the list from its end,
 * then climbs the object tree to find what handles the press.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITransition.h"

namespace engine {

namespace {

// Canvas units to screen pixels (y up): screen = offset + local * scale, per axis.
struct Mapping {
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
  Vector2 apply(Vector2 p) const { return offset + p * scale; }
};

struct Walker {
  std::vector<UIElement>& out;
  const Canvas* canvas;
  float screenHeight;

  // The canvas object itself (`root`) always covers the whole screen.
  void visit(GameObject* object, const UIRect& parentRect, const Mapping& parentMap, float alpha, bool blocks,
             bool root) {
    UIRect rect = parentRect;  // an object without a RectTransform fills its parent
    auto* rt = root ? nullptr : object->GetComponent<RectTransform>();
    if (rt) rect = rt->rectIn(parentRect);
    Mapping map = parentMap;
    Vector3 ls = object->transform()->localScale();
    // An entrance under way moves, scales and fades the object with everything under it.
    if (auto* tr = object->GetComponent<UITransition>(); tr && tr->enabled()) {
      alpha *= tr->alpha();
      // On the canvas object a transition only fades: its rectangle and scale stay those of the
      // whole screen.
      if (!root) {
        Vector2 off = tr->offset();
        rect.x += off.x;
        rect.y += off.y;
        ls.x *= tr->scale();
        ls.y *= tr->scale();
      }
    }
    if (!root && (ls.x != 1 || ls.y != 1)) {
      Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
      Vector2 p(rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y);
      Vector2 s(ls.x, ls.y);
      // Scales about the pivot, which must stay where it is. With the pivot at x = 100 and a scale
      // of 2, the offset is 100 - 200 = -100, so local 100 still maps to -100 + 200 = 100.
      map.offset = parentMap.apply(p - p * s);
      map.scale = parentMap.scale * s;
    }
    for (CanvasGroup* g : object->GetComponents<CanvasGroup>())
      if (g->enabled()) {
        alpha *= Mathf::Clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
      }

    UIElement e;
    e.object = object;
    e.canvas = canvas;
    Vector2 a = map.apply({rect.x, rect.y}), b = map.apply({rect.x + rect.width, rect.y + rect.height});
    // A negative scale swaps the two corners, so they are sorted to keep width and height from
    // going negative.
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Flips y to run down from the top: on a screen 1080 high, an upper edge at y = 1000 gives a
    // rectangle starting at 80.
    e.rect = UIRect{x0, screenHeight - y1, x1 - x0, y1 - y0};
    e.scale = std::abs(map.scale.y);
    e.alpha = alpha;
    e.blocksRaycasts = blocks;
    for (Graphic* g : object->GetComponents<Graphic>())
      if (g->enabled()) {
        e.graphic = g;
        break;
      }
    if (auto* s = object->GetComponent<Slider>(); s && s->enabled()) e.slider = s;
    // An object with neither, such as a plain container or a button without a graphic, gets no
    // element, but its children are still visited.
    if (e.graphic || e.slider) out.push_back(e);

    for (Transform* child : object->transform()->children()) {
      GameObject* c = child->gameObject();
      if (!c->activeSelf() || c->isDestroying()) continue;
      if (c->GetComponent<Canvas>()) continue;  // a nested canvas is laid out as a root of its own
      visit(c, rect, map, alpha, blocks, false);
    }
  }
};

}  // namespace

std::vector<UIElement> UILayout::build(const std::vector<Canvas*>& canvases, float screenWidth, float screenHeight) {
  std::vector<Canvas*> order;
  for (Canvas* c : canvases)
    if (c && c->isActiveAndEnabled() && !c->isDestroying()) order.push_back(c);
  // The sort must be stable so that canvases of equal sortingOrder keep the order they were given
  // in.
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UIElement> out;
  for (Canvas* canvas : order) {
    float s = canvas->scaleFactor(screenWidth, screenHeight);
    // The root is in canvas units: at a factor of 2, a width of 1920 becomes 960, and the mapping
    // multiplies it back.
    UIRect root{0, 0, screenWidth / s, screenHeight / s};
    Mapping map;
    map.scale = Vector2(s, s);
    // Groups above the canvas object still fade and lock what is under it.
    GameObject* object = canvas->gameObject();
    float alpha = 1;
    bool blocks = true;
    // Starts at the parent because visit() applies the canvas object's own groups; starting at the
    // object would count them twice.
    if (Transform* parent = object->transform()->parent()) {
      alpha = CanvasGroup::groupAlpha(parent->gameObject());
      blocks = CanvasGroup::groupsBlockRaycasts(parent->gameObject());
    }
    Walker w{out, canvas, screenHeight};
    w.visit(object, root, map, alpha, blocks, true);
  }
  return out;
}

UIHit UILayout::hit(const std::vector<UIElement>& elements, Vector2 point) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const UIElement& e = *it;
    if (!e.blocksRaycasts || !e.rect.contains(point.x, point.y)) continue;
    bool catches = e.slider != nullptr || (e.graphic && e.graphic->raycastTarget);
    if (!catches) continue;
    UIHit hit;
    // Points into `elements`, so the hit is valid only while that vector is alive and unchanged.
    hit.element = &e;
    // The press goes to the nearest button or slider on this object or above it.
    for (Transform* t = e.object->transform(); t && !hit.handler; t = t->parent()) {
      GameObject* o = t->gameObject();
      // On one object an enabled slider wins over a button. With neither up to the canvas object,
      // the handler stays null, yet the element still keeps the press from what lies beneath.
      if (auto* s = o->GetComponent<Slider>(); s && s->enabled()) hit.handler = s;
      else if (auto* b = o->GetComponent<Button>(); b && b->enabled()) hit.handler = b;
      if (o == e.canvas->gameObject()) break;
    }
    return hit;
  }
  return {};
}

}  // namespace engine

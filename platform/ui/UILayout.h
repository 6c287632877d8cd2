#pragma once
// Lays out every enabled canvas for a screen size: the screen rectangle, scale and fade of each
// UI element, in drawing order (back to front). The result holds plain pointers and is meant to
// be used at once, within the phase that built it (drawing, or handling presses).
#include <vector>

#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Button;
class Slider;

struct UIElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  UIRect rect;          // screen pixels, origin top left, y down
  float scale = 1;      // screen pixels per canvas unit, vertical (font sizes scale by this)
  float alpha = 1;      // product of the enclosing canvas groups' alphas
  bool blocksRaycasts = true;
  Graphic* graphic = nullptr;  // enabled Image or Text on the object, if any
  Slider* slider = nullptr;    // enabled Slider on the object, if any
};

struct UIHit {
  const UIElement* element = nullptr;  // what caught the press (null: nothing did)
  Component* handler = nullptr;        // the Button or Slider on it or its parents, if any
};

class UILayout {
 public:
  /// Elements of `canvases` (lowest sortingOrder first, then in the given order), each canvas's
  /// objects in hierarchy order. Inactive objects and their children are left out.
  static std::vector<UIElement> build(const std::vector<Canvas*>& canvases, float screenWidth, float screenHeight);
  /// The topmost element at `point` (screen pixels) that catches presses.
  static UIHit hit(const std::vector<UIElement>& elements, Vector2 point);
};

}  // namespace engine

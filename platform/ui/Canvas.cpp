/*
 * Computes the scale from canvas units to screen pixels, and keeps the canvas listed in the UI
 * system while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/ui/UISkin.h"
#include "platform/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas)

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("skin", &Canvas::skin);
}

float Canvas::scaleFactor(float screenWidth, float screenHeight) const {
  // Sizes of zero or less have no logarithm to use, so the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // Blending in log space keeps the scale the same whichever way the aspect ratio differs.
  float w = std::log2(screenWidth / referenceResolution.x);
  float h = std::log2(screenHeight / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // A 3840x1080 screen on a 1920x1080 reference gives w = 1 and h = 0; at m = 0.5 the scale is
  // 2^0.5, about 1.41.
  return std::exp2(w + (h - w) * m);
}

void Canvas::OnEnable() { UISystem::get().addCanvas(this); }
void Canvas::OnDisable() {
  // Uses find because there may be no UI system left to remove from.
  if (UISystem* ui = UISystem::find()) ui->removeCanvas(this);
}

}  // namespace engine

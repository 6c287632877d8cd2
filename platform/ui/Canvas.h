#pragma once
// The root of a piece of screen UI. Its children are laid out on a virtual screen of the
// reference resolution, scaled to the real window: the scale follows the width and the height
// in the proportion matchWidthOrHeight (0 width only, 1 height only), as phone UIs do.
// Canvases draw over the 3D view, lowest sortingOrder first.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;
class UISkin;

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component)
 public:
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  std::shared_ptr<UISkin> skin;  // the look of its images' styles, focus ring and titles; null: plain shapes

  /// Screen pixels per canvas unit for a screen of this size.
  float scaleFactor(float screenWidth, float screenHeight) const;

  static void reflect(TypeBuilder<Canvas>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

/*
 * Registers the picture component with its fields, and keeps the fill amount between 0 and 1 on
 * reading as well as on writing.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/ui/Sprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image)

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .field("style", &Image::style);
}

// Scene files write the field directly, so the read clamps too.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : Mathf::Clamp01(fillAmount_); }

void Image::setFillAmount(float amount) {
  // NaN fails every ordered comparison, so it is caught before clamping and becomes 0; 1.5 is
  // stored as 1.
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

}  // namespace engine

/*
 * Counts real seconds up to the end of the transition and turns them into one eased progress value
 * that alpha, offset and scale all share.
 */
#include "platform/ui/UITransition.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UITransition)

void UITransition::reflect(TypeBuilder<UITransition>& t) {
  t.field("duration", &UITransition::duration)
      .field("delay", &UITransition::delay)
      .field("fadeFrom", &UITransition::fadeFrom)
      .field("fadeTo", &UITransition::fadeTo)
      .field("slideFrom", &UITransition::slideFrom)
      .field("scaleFrom", &UITransition::scaleFrom);
}

void UITransition::Update() {
  // Real time: menus over a paused game (time scale 0) still move.
  if (!finished()) elapsed_ += Time::unscaledDeltaTime();
}

float UITransition::progress() const {
  // The negated test also catches NaN; such durations show the end state at once, delay or not.
  if (!(duration > 0) || !std::isfinite(duration)) return 1.0f;
  // Negative during the delay, so clamped to 0; halfway through, t = 0.5 gives 1 - 0.125 = 0.875.
  float t = Mathf::Clamp01((elapsed_ - delay) / duration);
  float u = 1 - t;
  return 1 - u * u * u;  // ease out: quick start, gentle landing
}

float UITransition::alpha() const { return Mathf::Clamp01(fadeFrom + (fadeTo - fadeFrom) * progress()); }

Vector2 UITransition::offset() const { return slideFrom * (1 - progress()); }

float UITransition::scale() const { return scaleFrom + (1 - scaleFrom) * progress(); }

}  // namespace engine

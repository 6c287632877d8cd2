/*
 * Keeps a number within a range and tells listeners when it changes. Reads and writes both pass
 * through clampValue, so a raw value loaded from a scene, or limits changed later, still read as a
 * valid value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider)

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("interactable", &Slider::interactable)
      .field("backgroundColor", &Slider::backgroundColor)
      .field("fillColor", &Slider::fillColor)
      .field("handleColor", &Slider::handleColor)
      .method("SetValue", &Slider::setValue);
}

void Slider::SliderEvent::AddListener(std::function<void(float)> listener, const void* key) {
  listeners_.push_back({key, std::move(listener)});
}

// A null key removes all listeners that were added without a key.
void Slider::SliderEvent::RemoveListener(const void* key) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [key](const Listener& l) { return l.key == key; }),
                   listeners_.end());
}

void Slider::SliderEvent::Invoke(float value) const {
  std::vector<Listener> copy = listeners_;  // a listener may add or remove listeners
  for (const Listener& l : copy) l.fn(value);
}

float Slider::clampValue(float v) const {
  // Ordering the limits first lets a slider run backwards and meets std::clamp's demand that low
  // not exceed high.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValue(float v) {
  // Compares with the clamped old value: a loaded 5 with maximum 1 already counts as 1, so setting
  // 1 notifies nobody.
  float old = value();
  value_ = clampValue(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  // A reversed range works too, as both signs cancel: from 10 to 0, value 7 gives -3 / -10 = 0.3.
  // An empty range would divide by zero, so it gives 0.
  return range == 0 ? 0.0f : Mathf::Clamp01((value() - minValue) / range);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

bool Slider::IsInteractable() const { return interactable && CanvasGroup::groupsAllowInteraction(gameObject()); }

}  // namespace engine

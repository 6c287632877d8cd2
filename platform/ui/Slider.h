#pragma once
// A horizontal UI slider between minValue and maxValue. Setting the value clamps it (and rounds
// it with wholeNumbers); when the value really changes, onValueChanged tells its listeners the
// new value. Dragging along the slider sets the value from the pointer's position.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class Slider : public Component {
  ENGINE_COMPONENT(Slider, Component)
 public:
  /// Run-time listeners that receive the new value, called in the order added.
  class SliderEvent {
   public:
    void AddListener(std::function<void(float)> listener, const void* key = nullptr);
    /// Removes the listeners added with this key.
    void RemoveListener(const void* key);
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(float value) const;
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

   private:
    struct Listener {
      const void* key;
      std::function<void(float)> fn;
    };
    std::vector<Listener> listeners_;
  };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 0.85f};
  Color fillColor{1.0f, 0.62f, 0.1f, 1};
  Color handleColor = Color::white();
  SliderEvent onValueChanged;

  float value() const;
  /// Clamps to [minValue, maxValue]; notifies the listeners when the value changed.
  void setValue(float v);
  /// Sets the value (clamped) without telling the listeners.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  /// Interactable here and in every enclosing canvas group.
  bool IsInteractable() const;

  static void reflect(TypeBuilder<Slider>& t);

 private:
  float clampValue(float v) const;
  float value_ = 0;
};

}  // namespace engine

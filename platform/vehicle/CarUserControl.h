#pragma once
// Gives the car on the same object to the player: installs the player's driving input as the
// car's input source when the component wakes. With `controls` set, the car obeys the player
// only while that object (the on-screen driving controls) is shown, so the parked car does not
// move while the driver walks to it, during the countdown, or after the finish.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T> class TypeBuilder;
class CarInputSource;

class CarUserControl : public Component {
  ENGINE_COMPONENT(CarUserControl, Component)
 public:
  Ref<GameObject> controls;  // optional: the player drives only while this is active in the hierarchy

  /// True when the player's commands reach the car now.
  bool inControl() const;
  /// True while the player holds nitro (Left Shift, the pad's X, the on-screen nitro button)
  /// and is in control; read before the last physics step.
  bool nitroHeld() const;

  void Awake() override;
  void OnDestroy() override;
  static void reflect(TypeBuilder<CarUserControl>& t);

 private:
  std::shared_ptr<CarInputSource> input_;
};

}  // namespace engine

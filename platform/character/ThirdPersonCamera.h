#pragma once
// A camera rig that follows the walking character from above and behind, and looks at a point
// above its feet. It keeps its own heading unless `turnDamping` is set: walking input is read
// relative to the camera, so a camera that swung round after the character would turn "right"
// into a circle.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;
class Transform;

class ThirdPersonCamera : public Component {
  ENGINE_COMPONENT(ThirdPersonCamera, Component)
 public:
  Ref<Transform> target;      // the character followed; none: the rig stays where it is
  float distance = 4.0f;      // metres behind the target
  float height = 2.0f;        // metres above the target's feet
  float lookHeight = 1.2f;    // the point looked at, above the feet
  float followDamping = 6.0f; // per second: how fast the rig closes on its place
  float turnDamping = 0.0f;   // per second: how fast it turns after the target's heading (0: never)

  static void reflect(TypeBuilder<ThirdPersonCamera>& t);

  /// Places the rig at once, without the lag, keeping its heading (when the target changes).
  void Snap();
  void LateUpdate() override;

 private:
  Vector3 desiredPosition(float yawDegrees) const;
  float yaw_ = 0;
  bool placed_ = false;
};

}  // namespace engine
